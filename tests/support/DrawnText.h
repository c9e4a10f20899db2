#pragma once

#include <QList>
#include <QRect>
#include <QRegion>
#include <QString>

class QWidget;

// The texts a view draws, as a person would read them off the screen: rendered once into a
// device that keeps, for each text drawn, where its ink goes and where the widget drawing it
// shows (the parents and a scrolling list's edges cut it there). The symbols, drawn from their
// own font, are no text.
struct DrawnText
{
    QString text;
    // The pixels it inks and those where it shows, in the view's coordinates.
    QRect ink;
    QRegion shown;

    // Not cut by the edges it is drawn within.
    bool uncut() const;
    // Not shortened by "…" (the program's own texts that end in " …" are whole).
    bool unshortened() const;

    static QList<DrawnText> of(QWidget* view);
};

// "text [where it shows] (its ink)" for the texts of `view` that do not show whole; empty when
// all do. A scrolling area that holds more further down cuts its last rows at its lower edge:
// that is no text cut off, as it scrolls into view.
QStringList textsNotWhole(QWidget* view);

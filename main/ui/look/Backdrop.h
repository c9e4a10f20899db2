#pragma once

#include <QPainterPath>
#include <QWidget>

// The surface of the menu window and the call pop-up: the window colour in a rectangle with
// rounded corners. Its content goes in front of it (child widgets). In a window the blurred
// desktop shows through (see BackdropWindow) it takes the stored opacity, and a change of that
// repaints every backdrop at once; it asks the compositor to blur what lies behind its shape.
// Elsewhere it is opaque.
class Backdrop : public QWidget
{
    Q_OBJECT
public:
    explicit Backdrop(QWidget* parent = nullptr) : Backdrop(0, parent) {}
    explicit Backdrop(qreal cornerRadius, QWidget* parent = nullptr);

    qreal cornerRadius() const { return m_cornerRadius; }
    // What the backdrop paints with: the stored opacity within 0 to 1 where the desktop shows
    // through, else 1.
    double opacity() const;

protected:
    // Whether the blurred desktop shows through: its window is translucent.
    virtual bool seeThrough() const;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QPainterPath outline() const;

private:
    void askForBlur();

    qreal m_cornerRadius;
};

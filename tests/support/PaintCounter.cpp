/*
 * Installs itself as event filter on the view and on the widgets inside it at construction,
 * counting paint events without consuming them.
 */
#include "support/PaintCounter.h"

#include <QEvent>
#include <QWidget>

PaintCounter::PaintCounter(QWidget* view) : QObject(view)
{
    view->installEventFilter(this);
    for (QWidget* inside : view->findChildren<QWidget*>())
        inside->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        ++m_paints;
    return QObject::eventFilter(watched, event);
}

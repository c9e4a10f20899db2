#include "support/PaintCounter.h"

#include <QEvent>
#include <QTest>
#include <QWidget>

PaintCounter::PaintCounter(QWidget* view) : QObject(view)
{
    view->installEventFilter(this);
    for (QWidget* child : view->findChildren<QWidget*>())
        child->installEventFilter(this);
}

void PaintCounter::settle()
{
    QTest::qWait(50);
    m_painted.clear();
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Paint)
        m_painted.append(watched->objectName().isEmpty()
                             ? QString::fromLatin1(watched->metaObject()->className())
                             : watched->objectName());
    return QObject::eventFilter(watched, event);
}

#include "ui/widgets/ScrollingWheel.h"

#include <QAbstractScrollArea>
#include <QChildEvent>
#include <QScrollArea>

namespace {
// Sliders, spin boxes and pickers take the focus from a wheel passing over them by default.
void calmFocus(QWidget* widget)
{
    if (widget->focusPolicy() == Qt::WheelFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
}
} // namespace

ScrollingWheel::ScrollingWheel(QAbstractScrollArea* area) : QObject(area), m_area(area) {}

void ScrollingWheel::install(QAbstractScrollArea* area)
{
    auto* wheel = new ScrollingWheel(area);
    if (auto* scroll = qobject_cast<QScrollArea*>(area); scroll && scroll->widget())
        wheel->watch(scroll->widget());
}

void ScrollingWheel::watch(QWidget* widget)
{
    widget->installEventFilter(this);
    calmFocus(widget);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        child->installEventFilter(this);
        calmFocus(child);
    }
}

bool ScrollingWheel::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ChildAdded:
        // A child is announced before its own constructor has run: its focus policy is set
        // right at its polish.
        if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType())
            watch(static_cast<QWidget*>(child));
        break;
    case QEvent::Polish:
        calmFocus(widget);
        break;
    case QEvent::Wheel:
        // Pop-ups of the form's controls (a picker's list) scroll themselves.
        if (widget->window() != m_area->window() || widget->hasFocus())
            break;
        // Passed on unaccepted, the wheel travels up to the form's scroll area.
        event->ignore();
        return true;
    default:
        break;
    }
    return false;
}

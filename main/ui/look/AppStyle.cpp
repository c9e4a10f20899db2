#include "ui/look/AppStyle.h"

#include "ui/look/Look.h"

#include <QCheckBox>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

using namespace Qt::StringLiterals;

AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(u"Fusion"_s)) {}

void AppStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    // Qt hands a window's palette on to its children but not to the pop-ups it opens.
    if (widget->windowType() == Qt::Popup && widget->parentWidget() &&
        !widget->testAttribute(Qt::WA_SetPalette)) {
        widget->setAttribute(Qt::WA_WindowPropagation);
        widget->setPalette(QPalette());
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    // A check box shows the focus on its box; the style's frame around the label would lie over
    // the text.
    if (element == PE_FrameFocusRect && qobject_cast<const QCheckBox*>(widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    const bool focusEdge = option->state.testFlags(State_HasFocus | State_KeyboardFocusChange);
    if (element != PE_IndicatorCheckBox || focusEdge || !Look::isDark(option->palette))
        return;
    // Fusion edges the box in a shade of the window colour, which on a dark window all but vanishes.
    QColor edge = option->palette.color(QPalette::WindowText);
    edge.setAlphaF(0.45f);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(edge);
    painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -1.5, -1.5));
    painter->restore();
}

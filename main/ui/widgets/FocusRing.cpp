#include "ui/widgets/FocusRing.h"

#include "ui/look/Look.h"

#include <QPainter>
#include <QWidget>

namespace FocusRing {

bool shown(const QWidget& widget)
{
    return widget.hasFocus() && widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

void paint(QPainter* painter, const QRectF& rect, qreal radius, const QPalette& palette, Look::Tone tone)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Look::color(tone, palette), 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter->restore();
}

} // namespace FocusRing

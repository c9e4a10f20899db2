/*
 * Decides when a control shows the keyboard focus ring, and paints the ring as a rounded outline
 * in the tone's colour.
 */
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
    painter->setPen(QPen(Look::color(tone, palette), width));
    painter->setBrush(Qt::NoBrush);
    // The pen is centred on the path, so moving it in by half its width keeps the whole line
    // inside rect.
    const qreal middle = width / 2.0;
    painter->drawRoundedRect(rect.adjusted(middle, middle, -middle, -middle), radius, radius);
    painter->restore();
}

} // namespace FocusRing

/*
 * Paints a filled circle of fixed diameter in a design tone, resolved against the widget's own
 * palette and centred in whatever size the layout gives it. setTone repaints only on a real
 * change.
 */
#include "ui/widgets/StatusDot.h"

#include <QPainter>

StatusDot::StatusDot(Look::Tone tone, int diameter, QWidget* parent)
    : QWidget(parent), m_tone(tone), m_diameter(diameter)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StatusDot::setTone(Look::Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    update();
}

QSize StatusDot::sizeHint() const
{
    return {m_diameter, m_diameter};
}

void StatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Look::color(m_tone, palette()));
    // Centred when the widget is larger than the dot: an 8-pixel dot in a 12-pixel width starts at
    // x = 2.0.
    const QRectF circle((width() - m_diameter) / 2.0, (height() - m_diameter) / 2.0, m_diameter, m_diameter);
    painter.drawEllipse(circle);
}

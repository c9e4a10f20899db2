/*
 * Paints the switch as a capsule track, centred in whatever room the widget gets, with a shadowed
 * white knob at the end that matches its checked state.
 */
#include "ui/Switch.h"

#include "ui/Look.h"

#include <QPainter>

Switch::Switch(Size size, QWidget* parent) : QAbstractButton(parent), m_size(size)
{
    setCheckable(true);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Switch::sizeHint() const
{
    // Both the hint and the drawn track: Small is 32×18 and Mini is 26×15. The fixed size policy
    // keeps layouts to these sizes.
    return m_size == Size::Small ? QSize(32, 18) : QSize(26, 15);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    const QSize box = sizeHint();
    // Centred, so a widget stretched beyond its hint still draws the capsule at hint size.
    const QRectF track(QPointF((width() - box.width()) / 2.0, (height() - box.height()) / 2.0), box);
    const qreal radius = track.height() / 2;
    QColor fill = isChecked() ? Look::color(Look::Tone::Accent, palette())
                              : Look::color(Look::Tone::Tertiary, palette());
    if (isDown())
        fill = fill.darker(115);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(track, radius, radius);

    const qreal inset = 1.5;
    // Small: 18 − 3 = 15 px, leaving 1.5 px of track around the knob.
    const qreal knob = track.height() - 2 * inset;
    const qreal x = isChecked() ? track.right() - inset - knob : track.left() + inset;
    // A faint copy of the knob, drawn 0.5 px lower first, shows as a shadow under the white one.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QRectF(x, track.top() + inset + 0.5, knob, knob));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + inset, knob, knob));
}

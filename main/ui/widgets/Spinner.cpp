/*
 * Draws an indeterminate spinner: a full ring in the tertiary tone, with a quarter arc in the
 * secondary tone over it whose start angle a timer advances. The timer runs only from showEvent to
 * hideEvent, so a hidden spinner causes no repaints.
 */
#include "ui/widgets/Spinner.h"

#include "ui/look/Look.h"

#include <QPainter>
#include <QTimer>
#include <algorithm>

Spinner::Spinner(QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_timer->setInterval(50);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Turns 30 degrees every 50 ms, so one turn takes 12 ticks, 600 ms.
        m_angle = (m_angle + 30) % 360;
        update();
    });
}

QSize Spinner::sizeHint() const
{
    return {32, 32};
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The stroke thins with the size, so a small spinner still shows its ring.
    const qreal stroke = std::clamp(std::min(width(), height()) / 10.0, 2.0, 3.0);
    const qreal side = std::min(width(), height()) - stroke - 1;
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    QPen track(Look::color(Look::Tone::Tertiary, palette()), stroke);
    p.setPen(track);
    p.drawEllipse(circle);
    QPen arc(Look::color(Look::Tone::Secondary, palette()), stroke, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arc);
    // Qt takes arc angles in sixteenths of a degree, counter-clockwise when positive. Negating the
    // angle makes the 90° arc move clockwise.
    p.drawArc(circle, -m_angle * 16, 90 * 16);
}

void Spinner::showEvent(QShowEvent*)
{
    m_timer->start();
}

void Spinner::hideEvent(QHideEvent*)
{
    m_timer->stop();
}

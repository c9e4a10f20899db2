/*
 * Draws a pill-shaped switch whose position is only m_on, set from outside through setOn. A click
 * emits switchRequested with the opposite of the shown position and moves nothing by itself. setOn
 * repaints and announces a checked-state change. The accessible wrapper reports a checkable check
 * box whose checked flag is isOn.
 */
#include "ui/widgets/ToggleSwitch.h"

#include "ui/look/DesignSize.h"
#include "ui/look/Look.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FocusRing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Read as a check box: the position is its checked state, and pressing asks for the other one.
class SwitchAccessible : public Accessibility::Clickable
{
public:
    explicit SwitchAccessible(ToggleSwitch* toggle) : Clickable(toggle, QAccessible::CheckBox, toggleAction())
    {}

    QAccessible::State state() const override
    {
        QAccessible::State state = Clickable::state();
        state.checkable = true;
        state.checked = static_cast<ToggleSwitch*>(button())->isOn();
        return state;
    }
};

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    Accessibility::describe<ToggleSwitch, SwitchAccessible>();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    // Asks for the opposite of what is shown. The button is never made checkable, so a click
    // changes no state of its own.
    connect(this, &QAbstractButton::clicked, this, [this] { emit switchRequested(!m_on); });
}

void ToggleSwitch::setOn(bool on)
{
    if (m_on == on)
        return;
    m_on = on;
    update();
    // Only the checked flag is marked, naming which part of the state changed.
    QAccessible::State changed;
    changed.checked = true;
    Accessibility::announce(this, changed);
}

QSize ToggleSwitch::sizeHint() const
{
    return {DesignSize::scaled(26), DesignSize::scaled(15)};
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A radius of half the height makes the ends fully round.
    const qreal radius = track.height() / 2;
    const QPalette& p = palette();
    QColor fill = m_on ? Look::color(Look::Tone::Accent, p) : Look::color(Look::Tone::Tertiary, p);
    // A disabled switch draws its fill at half the alpha.
    if (!isEnabled())
        fill.setAlphaF(fill.alphaF() * 0.5f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);
    if (isDown()) {
        // A dark translucent layer over the track while it is pressed.
        painter.setBrush(QColor(0, 0, 0, 30));
        painter.drawRoundedRect(track, radius, radius);
    }
    // The knob sits 1 px inside the track. At 26×15 the track is 14 high and the knob 12; when on,
    // the knob starts at 25.5 − 1 − 12 = 12.5.
    const qreal knob = track.height() - 2;
    const qreal x = m_on ? track.right() - 1 - knob : track.left() + 1;
    painter.setBrush(Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    if (FocusRing::shown(*this))
        FocusRing::paint(&painter, QRectF(rect()), height() / 2.0, p, Look::Tone::Primary);
}

/*
 * Draws a row of checkable segments over a rounded translucent track. Each segment joins an
 * exclusive QButtonGroup with its index as id, so current() reports the checked index and a click
 * emits picked with that id; each toggle repaints the picker, so the separators between unchosen
 * neighbours follow the chosen one. Segments paint their own knob, pressed shade and keyboard
 * ring.
 */
#include "ui/widgets/SegmentedPicker.h"

#include "ui/look/Look.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QPainter>

namespace {

// Corner radius of the track; the knob and ring subtract their inset from it, so corners stay
// concentric.
constexpr qreal radius = 6;

QColor track(const QPalette& palette)
{
    QColor c = palette.color(QPalette::WindowText);
    // A dark palette gets the stronger alpha, 0.14 against 0.08.
    c.setAlphaF(Look::isDark(palette) ? 0.14f : 0.08f);
    return c;
}

// One choice: transparent while not chosen, a raised rounded knob while chosen.
class Segment : public QAbstractButton
{
public:
    Segment(const QString& label, QWidget* parent) : QAbstractButton(parent)
    {
        setText(label);
        setCheckable(true);
        // Read as one of a set of radio buttons; the group keeps them exclusive.
        setAutoExclusive(true);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // Text advance plus 20 across, font height plus 8 down: a 60-pixel label in a 16-pixel
        // font asks for 80 by 24.
        return {metrics.horizontalAdvance(text()) + 20, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QPalette& p = palette();
        if (isChecked()) {
            const QRectF knob = QRectF(rect()).adjusted(2, 2, -2, -2);
            QColor shadow(0, 0, 0, Look::isDark(p) ? 90 : 40);
            painter.setPen(Qt::NoPen);
            painter.setBrush(shadow);
            // The shadow lies half a pixel lower with a slightly larger corner radius, so it shows
            // only along the knob's lower edge.
            painter.drawRoundedRect(knob.translated(0, 0.5), radius - 1.5, radius - 1.5);
            painter.setBrush(Look::isDark(p) ? QColor(0x63, 0x63, 0x66) : QColor(Qt::white));
            painter.drawRoundedRect(knob, radius - 2, radius - 2);
        } else if (isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(track(p));
            painter.drawRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), radius - 2, radius - 2);
        }
        // The ring shows only while a focus that came by Tab or Shift+Tab is still held.
        if (m_keyboardFocus && hasFocus()) {
            painter.setPen(QPen(Look::color(Look::Tone::Accent, p), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), radius - 1, radius - 1);
        }
        painter.setPen(Look::color(Look::Tone::Primary, p));
        painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }

    // The ring shows where the keyboard is, not which control a window gave its focus.
    void focusInEvent(QFocusEvent* event) override
    {
        // Set on every focus-in, so a later focus by other means hides the ring again.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QAbstractButton::focusInEvent(event);
    }

private:
    bool m_keyboardFocus = false;
};

} // namespace

SegmentedPicker::SegmentedPicker(const QStringList& labels, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (int i = 0; i < labels.size(); ++i) {
        auto* segment = new Segment(labels[i], this);
        m_group->addButton(segment, i);
        row->addWidget(segment, 1);
        // A change of the chosen segment moves the knob and the separators.
        connect(segment, &QAbstractButton::toggled, this, qOverload<>(&QWidget::update));
    }
    // Setting a button checked in code emits no click, so setCurrent does not emit picked.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::picked);
}

void SegmentedPicker::setCurrent(int index)
{
    QAbstractButton* wanted = m_group->button(index);
    QAbstractButton* checked = m_group->checkedButton();
    if (wanted == checked)
        return;
    // An index with no button clears the choice instead; checked is not null here, since two nulls
    // would have matched above.
    if (wanted) {
        wanted->setChecked(true);
        return;
    }
    // An exclusive group never lets its checked button go by itself.
    m_group->setExclusive(false);
    checked->setChecked(false);
    // Exclusivity comes back at once with no segment checked; checkedId() then returns -1.
    m_group->setExclusive(true);
}

int SegmentedPicker::current() const
{
    return m_group->checkedId();
}

void SegmentedPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track(palette()));
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
    // A thin line between two neighbours of which neither is chosen.
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.2f);
    painter.setPen(QPen(line, 1));
    const QList<QAbstractButton*> buttons = m_group->buttons();
    for (int i = 1; i < buttons.size(); ++i) {
        if (buttons[i - 1]->isChecked() || buttons[i]->isChecked())
            continue;
        // The separator sits at the right neighbour's left edge; with spacing 0 that is the
        // boundary between the two.
        const qreal x = buttons[i]->geometry().left();
        painter.drawLine(QPointF(x, 6), QPointF(x, height() - 6));
    }
}

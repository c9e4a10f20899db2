/*
 * Implements a number stepper whose value moves in whole steps from the minimum, within the range.
 * The arrow buttons, the arrow keys and the accessible value and actions all go through stepTo,
 * which snaps, clamps, ignores a non-change and emits stepped. setValue sets the value quietly
 * from the model. A shown text can stand in for the number for screen readers, and a change of
 * either value or text is announced as a value change.
 */
#include "ui/widgets/Stepper.h"

#include "ui/widgets/Accessibility.h"

#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Presents the stepper to assistive technology as a spin box with a value interface. Setting a
// value there, or invoking increase or decrease, goes through stepTo exactly like a user step.
class StepperAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StepperAccessible(Stepper* stepper) : QAccessibleWidget(stepper, QAccessible::SpinBox) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return stepper()->shownValue();
        return QAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return stepper()->value(); }
    void setCurrentValue(const QVariant& value) override { stepper()->stepTo(value.toInt()); }
    QVariant maximumValue() const override { return stepper()->maximum(); }
    QVariant minimumValue() const override { return stepper()->minimum(); }
    QVariant minimumStepSize() const override { return stepper()->step(); }

    QStringList actionNames() const override { return {increaseAction(), decreaseAction()}; }
    void doAction(const QString& name) override
    {
        if (name == increaseAction())
            stepper()->stepTo(stepper()->value() + stepper()->step());
        else if (name == decreaseAction())
            stepper()->stepTo(stepper()->value() - stepper()->step());
    }

private:
    Stepper* stepper() const { return static_cast<Stepper*>(widget()); }
};
} // namespace

Stepper::Stepper(int minimum, int maximum, int step, QWidget* parent)
    : QWidget(parent), m_minimum(minimum), m_maximum(maximum), m_step(step), m_value(minimum),
      m_up(new QToolButton), m_down(new QToolButton)
{
    Accessibility::describe<Stepper, StepperAccessible>();
    setFocusPolicy(Qt::StrongFocus);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (auto [button, arrow, steps] :
         {std::tuple{m_up, Qt::UpArrow, 1}, std::tuple{m_down, Qt::DownArrow, -1}}) {
        button->setArrowType(arrow);
        // While a button is held, auto-repeat keeps clicking it, one step per click.
        button->setAutoRepeat(true);
        button->setFixedSize(20, 12);
        // The buttons take no focus, so keyboard focus stays on the stepper itself, which handles
        // the arrow keys.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
        column->addWidget(button);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_down->setObjectName(QStringLiteral("down"));
    m_up->setAccessibleName(QStringLiteral("Erhöhen"));
    m_down->setAccessibleName(QStringLiteral("Verringern"));
    // The value starts at the minimum, so the down arrow starts disabled.
    updateButtons();
}

void Stepper::setValue(int value, const QString& shown)
{
    // The value is clamped but not snapped to a step, so a model value that lies between steps is
    // kept as given.
    const int before = std::exchange(m_value, std::clamp(value, m_minimum, m_maximum));
    const QString shownBefore = std::exchange(m_shown, shown);
    updateButtons();
    // Announced even when only the shown text changes at the same number.
    if (m_value != before || m_shown != shownBefore) {
        QAccessibleValueChangeEvent changed(this, m_value);
        QAccessible::updateAccessibility(&changed);
    }
}

QString Stepper::shownValue() const
{
    return m_shown.isEmpty() ? QString::number(m_value) : m_shown;
}

void Stepper::stepTo(int value)
{
    // Rounds to the nearest step counted from the minimum. With minimum 0 and step 10, 14 goes to
    // 10 and 15 goes to 20, because lround rounds halves away from zero.
    const int steps = int(std::lround(double(value - m_minimum) / m_step));
    // A step past the maximum is clamped to it, so the maximum is reached even when it is off the
    // step grid. For example, with minimum 0, step 10 and maximum 95, a request for 100 gives 95.
    const int next = std::clamp(m_minimum + steps * m_step, m_minimum, m_maximum);
    // No signal when nothing changes, as when stepping up at the maximum.
    if (next == m_value)
        return;
    setValue(next);
    emit stepped(next);
}

void Stepper::stepBy(int steps)
{
    stepTo(m_value + steps * m_step);
}

void Stepper::updateButtons()
{
    // Each arrow is disabled at its own end of the range.
    m_up->setEnabled(m_value < m_maximum);
    m_down->setEnabled(m_value > m_minimum);
}

void Stepper::keyPressEvent(QKeyEvent* event)
{
    // Other keys go to QWidget, so they keep their usual handling.
    if (event->key() == Qt::Key_Up)
        stepBy(1);
    else if (event->key() == Qt::Key_Down)
        stepBy(-1);
    else
        QWidget::keyPressEvent(event);
}

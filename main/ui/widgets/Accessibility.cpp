/*
 * Helpers that give screen readers names, state changes and interface factories. Clickable is the
 * accessible side of a self-drawn button: its one named action presses the button, offered only
 * while the button is enabled.
 */
#include "ui/widgets/Accessibility.h"

#include <QAbstractButton>
#include <QList>

namespace Accessibility {

void setHelp(QWidget* control, const QString& help)
{
    control->setToolTip(help);
    control->setAccessibleName(help);
}

void announce(QObject* object, QAccessible::State changed)
{
    QAccessibleStateChangeEvent event(object, changed);
    QAccessible::updateAccessibility(&event);
}

void addFactory(QAccessible::InterfaceFactory factory)
{
    // The list lives as long as the program, so a factory passed again (describe() does so for
    // each LinkButton built) is installed only once.
    static QList<QAccessible::InterfaceFactory> added;
    if (added.contains(factory))
        return;
    added.append(factory);
    QAccessible::installFactory(factory);
}

Clickable::Clickable(QAbstractButton* button, QAccessible::Role role, const QString& action)
    : QAccessibleWidget(button, role), m_action(action)
{}

QAbstractButton* Clickable::button() const
{
    return static_cast<QAbstractButton*>(widget());
}

QStringList Clickable::actionNames() const
{
    QStringList names = QAccessibleWidget::actionNames();
    if (button()->isEnabled())
        names.prepend(m_action);
    return names;
}

void Clickable::doAction(const QString& name)
{
    if (name == m_action && button()->isEnabled())
        button()->click();
    else
        QAccessibleWidget::doAction(name);
}

} // namespace Accessibility

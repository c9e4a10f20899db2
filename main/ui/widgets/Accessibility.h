#pragma once

#include <QAccessible>
#include <QAccessibleWidget>

class QAbstractButton;
class QString;
class QWidget;

// What a screen reader learns about our controls beyond what Qt tells it by itself.
namespace Accessibility {

// Sets `help` as the control's tooltip and as its name: screen readers take a tooltip for a
// description only, so a button that shows just a symbol would be read without a name.
void setHelp(QWidget* control, const QString& help);
// Tells assistive tools that the states marked in `changed` of `object` changed.
void announce(QObject* object, QAccessible::State changed);
// Lets `factory` describe the objects it knows; a factory added before stays added once.
void addFactory(QAccessible::InterfaceFactory factory);

// Screen readers meet every `Widget` (exactly that class) through an `Interface` made for it.
template <class Widget, class Interface> void describe()
{
    addFactory([](const QString& className, QObject* object) -> QAccessibleInterface* {
        if (className == QLatin1String(Widget::staticMetaObject.className()))
            return new Interface(static_cast<Widget*>(object));
        return nullptr;
    });
}

// A button we draw ourselves, in the role it plays, with the one action that clicks it.
class Clickable : public QAccessibleWidget
{
public:
    Clickable(QAbstractButton* button, QAccessible::Role role, const QString& action);

    QStringList actionNames() const override;
    void doAction(const QString& name) override;

protected:
    QAbstractButton* button() const;

private:
    QString m_action;
};

} // namespace Accessibility

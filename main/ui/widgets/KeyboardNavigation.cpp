#include "ui/widgets/KeyboardNavigation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QSet>
#include <QWidget>

namespace {

const char* const escapeProperty = "keyboardNavigationEscape";

void walk(QWidget* widget, QWidget* window, QList<QWidget*>& stops, QSet<QWidget*>& seen);

void walkLayout(QLayout* layout, QWidget* window, QList<QWidget*>& stops, QSet<QWidget*>& seen)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* widget = item->widget())
            walk(widget, window, stops, seen);
        else if (QLayout* inner = item->layout())
            walkLayout(inner, window, stops, seen);
    }
}

// The widget, then what its layout holds in the layout's order, then children outside it (a
// scroll area's viewport, for one).
void walk(QWidget* widget, QWidget* window, QList<QWidget*>& stops, QSet<QWidget*>& seen)
{
    if (seen.contains(widget) || (widget != window && widget->isWindow()))
        return;
    seen.insert(widget);
    if (widget != window && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
        stops << widget;
    if (QLayout* layout = widget->layout())
        walkLayout(layout, window, stops, seen);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            walk(static_cast<QWidget*>(child), window, stops, seen);
}

void putInOrder(QWidget* window)
{
    const QList<QWidget*> stops = KeyboardNavigation::tabStops(window);
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void focusFirst(QWidget* window)
{
    for (QWidget* stop : KeyboardNavigation::tabStops(window)) {
        if (stop->isVisible() && stop->isEnabled()) {
            stop->setFocus(Qt::ActiveWindowFocusReason);
            return;
        }
    }
}

bool movesFocus(int key)
{
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}

} // namespace

void KeyboardNavigation::enable(QWidget* window, Escape escape)
{
    static KeyboardNavigation* const filter = [] {
        auto* created = new KeyboardNavigation(qApp);
        qApp->installEventFilter(created);
        return created;
    }();
    Q_UNUSED(filter);
    window->setProperty(escapeProperty, int(escape));
}

QList<QWidget*> KeyboardNavigation::tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    QSet<QWidget*> seen;
    walk(window, window, stops, seen);
    return stops;
}

bool KeyboardNavigation::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Show) ||
        !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* window = widget->window();
    const QVariant escape = window->property(escapeProperty);
    if (!escape.isValid())
        return false;
    if (type == QEvent::Show) {
        // The window gives the focus to the first control of its chain when it opens.
        if (widget == window)
            putInOrder(window);
        // A window that opened with nothing to focus gives it to the first control that appears.
        else if (window->isActiveWindow() && !window->focusWidget())
            focusFirst(window);
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    // A key passes each widget from the focused one up to the window: act on its first stop.
    const bool first = widget == QApplication::focusWidget() || (widget == window && !window->focusWidget());
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    auto* button = qobject_cast<QAbstractButton*>(widget);
    if (type == QEvent::ShortcutOverride) {
        // A focused push button takes Return from the window's default button, as in a dialog;
        // a check box leaves it to the default.
        if (enter && first && button && !button->isCheckable()) {
            key->accept();
            return true;
        }
        return false;
    }
    if (movesFocus(key->key()) && first) {
        // Parts of a window built after it opened (another tab's content) come last in Qt's
        // focus chain; order it before Qt follows it.
        putInOrder(window);
        return false;
    }
    if (enter && first && button && button->isEnabled()) {
        button->click();
        return true;
    }
    if (key->key() == Qt::Key_Escape && widget == window && Escape(escape.toInt()) == Escape::closes) {
        window->close();
        return true;
    }
    return false;
}

#pragma once

#include <QList>
#include <QObject>

class QWidget;

// Keyboard use of a top-level window: Tab and Shift+Tab (and the arrow keys on buttons) walk
// its controls in the order they stand on screen, whatever order they were made in; Return
// presses the focused button; Escape, where nothing inside takes it, closes the window if it
// asks for that.
class KeyboardNavigation : public QObject
{
    Q_OBJECT
public:
    enum class Escape { closes, leftToWindow };

    static void enable(QWidget* window, Escape escape);
    // The controls of `window` that Tab stops at, in the order of its layouts (top to bottom,
    // leading to trailing), hidden and disabled ones included.
    static QList<QWidget*> tabStops(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardNavigation(QObject* parent) : QObject(parent) {}
};

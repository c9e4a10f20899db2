#pragma once

#include <QMargins>
#include <QObject>
#include <functional>

class QWidget;

// Keeps a window within the free area of its screen: `fit` gives it the size the area allows
// when it is shown and again once the window manager has framed it (only then is the frame's
// size known), and where the framed window then stands out of the area, it moves in. The window
// manager places a window that fits; a window the user moves stays where it is put.
class OnScreen : public QObject
{
    Q_OBJECT
public:
    static void keep(QWidget* window, std::function<void()> fit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    OnScreen(QWidget* window, std::function<void()> fit);
    void framed();

    QWidget* m_window;
    std::function<void()> m_fit;
    QMargins m_frame;
};

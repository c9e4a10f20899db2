#pragma once

#include "ui/look/BackdropWindow.h"

#include <QElapsedTimer>
#include <QRect>

// The frameless window the tray icon opens: as wide and as high as its content (it follows the
// content's changes) and at most as high as the screen, beside the icon, closed by Escape or when
// another window takes the focus.
class MenuWindow : public BackdropWindow
{
    Q_OBJECT
public:
    // Takes over `content` (the menu view).
    explicit MenuWindow(QWidget* content, QWidget* parent = nullptr);

    // For a click on the tray icon at `iconGeometry` (empty where the tray host gives no
    // position): opens the menu, or closes it when it is open.
    void toggle(const QRect& iconGeometry);
    void open(const QRect& iconGeometry);

    // A click on the tray icon takes the focus from the menu before the icon reports it; a
    // toggle this soon after such a close means that click and leaves the menu closed.
    static constexpr int clickGraceMs = 400;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitContent();
    // The free area of the screen with the tray icon.
    QRect available() const;
    void closeOnFocusLoss();
    void dismiss();

    QWidget* m_content;
    QRect m_icon;
    QElapsedTimer m_focusLost;
    bool m_dismissing = false;
};

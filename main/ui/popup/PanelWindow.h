#pragma once

#include "ui/look/BackdropWindow.h"

#include <QMargins>
#include <QPixmap>

// The call pop-up's window around its content. The window manager keeps it above ordinary
// windows (yet below the open menu), clear of panels, out of task bars and on every workspace,
// and never gives it the focus. Around the content it paints a soft shadow where it is
// translucent and a thin edge where it is opaque, so that a light panel stands out from a light
// desktop.
class PanelWindow : public BackdropWindow
{
    Q_OBJECT
public:
    explicit PanelWindow(QWidget* content);

    // Where the content lies inside the window.
    QMargins frame() const { return m_frame; }
    // Fits the window to its content and gives the content's size.
    QSize fittedContentSize();
    // Shows the window with the content's top-left corner at `topLeft`, on screen.
    void showAt(QPoint topLeft);
    // Moves the window's top-left corner to `topLeft`, where it stays, as a drag does.
    void moveTo(QPoint topLeft);
    // Hidden, the window gives up its native window; each show makes a fresh one.
    void setVisible(bool visible) override;

protected:
    void moveEvent(QMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void seeThroughChanged() override;

private:
    QPixmap shadow();

    QWidget* m_content;
    QMargins m_frame;
    QPixmap m_shadow;
    QPoint m_place;         // where the last show or drag put the window
    bool m_placing = false; // from a show until the window is first painted
};

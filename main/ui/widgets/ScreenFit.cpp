/*
 * Reads a window's frame margins and its screen's free area, both empty without a native handle or
 * a screen, and clamps rectangles into that area.
 */
#include "ui/widgets/ScreenFit.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace ScreenFit {

QMargins frame(const QWidget& window)
{
    const QWindow* handle = window.windowHandle();
    return handle ? handle->frameMargins() : QMargins();
}

QRect available(const QWidget& window)
{
    const QScreen* screen = window.screen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize room(const QWidget& window)
{
    return available(window).size().shrunkBy(frame(window));
}

QPoint within(const QRect& rect, const QRect& area)
{
    // Clamps to the far edge first, then the near edge, so the near edge wins: x 900, width 300,
    // area 0 to 999 gives 700.
    return {std::max(area.left(), std::min(rect.left(), area.right() + 1 - rect.width())),
            std::max(area.top(), std::min(rect.top(), area.bottom() + 1 - rect.height()))};
}

} // namespace ScreenFit

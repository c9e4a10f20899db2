#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// How a window stays within the free area of its screen (panels excluded), its window manager's
// frame included: small screens and high scaling leave less room than a window is designed for.
namespace ScreenFit {

// The window manager's frame around `window`; none before the window manager has framed it.
QMargins frame(const QWidget& window);
// The free area of the screen `window` is on.
QRect available(const QWidget& window);
// The largest size of `window` whose frame lies within that area.
QSize room(const QWidget& window);
// The top-left corner that puts `rect` wholly within `area`; where `rect` is larger than the area,
// its top-left corner stays within it.
QPoint within(const QRect& rect, const QRect& area);

} // namespace ScreenFit

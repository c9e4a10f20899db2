#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the menu window goes: beside the tray icon, on the side away from the panel that holds
// it, and wholly within the screen's free area.
namespace MenuPlacement {

// Gap between the icon (or the screen's edge) and the window.
inline constexpr int gap = 4;

// The top-left corner for a window of `size` opened from the icon at `icon` on a screen whose
// free area (without panels) is `available`. Without an icon rectangle (the tray host gives
// none) the window goes to the top-right corner of the free area.
QPoint topLeft(QSize size, const QRect& icon, const QRect& available);

} // namespace MenuPlacement

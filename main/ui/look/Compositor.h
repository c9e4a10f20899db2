#pragma once

// Whether translucent windows show what lies behind them. Wayland always composites; on X11 a
// compositing manager owns the _NET_WM_CM_S<screen> selection. The offscreen platform counts
// as composited, so pictures of views show their translucency. Asked once per process.
namespace Compositor {

bool isActive();

} // namespace Compositor

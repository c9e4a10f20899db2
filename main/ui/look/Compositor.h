#pragma once

#include <QStringView>
#include <optional>

// Whether the desktop blurs what lies behind a window when the window asks for it. Only there
// may a backdrop let the desktop show through: without the blur, the text of the windows behind
// would read through the menu's and the pop-up's own. On X11 that takes a compositing manager
// (the owner of the _NET_WM_CM_S<screen> selection) whose blur is announced on the root window,
// as KWin's blur effect announces _KDE_NET_WM_BLUR_BEHIND_REGION. Wayland offers this program no
// blur. The offscreen platform draws into images with nothing behind them: it stands for a
// desktop that blurs, so pictures of views show their translucency.
namespace Compositor {

// Asks the display server now: a compositor may start or stop while the program runs.
bool blursBehind();
// The rule itself, for the platform's name and what the X server tells.
bool blursBehind(QStringView platform, bool compositorRuns, bool blurAnnounced);
// Lets tests stand in a desktop that blurs (true) or does not (false) until given nullopt.
void standIn(std::optional<bool> blurs);

} // namespace Compositor

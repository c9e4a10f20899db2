#pragma once

#include <QSize>

// The size of the offscreen platform's one screen, changed while the test runs: the screens of
// small laptops, or of larger ones at high scaling (the size in logical pixels). The offscreen
// screen has no panels, so its free area is the whole screen.
namespace OffscreenScreen {

void resize(QSize size);

} // namespace OffscreenScreen

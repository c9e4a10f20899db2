#pragma once

#include <QByteArray>
#include <xcb/xcb.h>

class QRegion;
class QWidget;

// The few X11 requests Qt does not make for us. Each does nothing on other platforms.
namespace X11 {

// The connection to the X server, or null on other platforms.
xcb_connection_t* connection();
// The atom of `name`; XCB_ATOM_NONE when `onlyIfExists` and the server has none by that name.
xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists = false);
// Keeps `window` out of task bars and pagers and shows it on every workspace, as a panel that
// floats over all of them. The window manager drops these wishes each time the window is
// withdrawn, so they are stated before every show.
void floatOnAllWorkspaces(QWidget* window);
// Asks a compositor that blurs what lies behind windows (KWin) to blur behind `region` of
// `window`, in the window's coordinates; nothing behind an empty region. Compositors that do
// not blur ignore the request.
void blurBehind(QWidget* window, const QRegion& region);

} // namespace X11

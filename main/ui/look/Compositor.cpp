#include "ui/look/Compositor.h"

#include "ui/look/X11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace Compositor {
namespace {
bool x11SelectionOwned()
{
    xcb_connection_t* connection = X11::connection();
    if (!connection)
        return false;
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const xcb_atom_t atom = X11::atom(connection, "_NET_WM_CM_S" + QByteArray::number(screen), true);
        if (atom == XCB_ATOM_NONE)
            continue;
        const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
            &std::free);
        if (owner && owner->owner != XCB_NONE)
            return true;
    }
    return false;
}

bool ask()
{
    const QString platform = QGuiApplication::platformName();
    if (platform.startsWith(u"wayland"_s) || platform == u"offscreen"_s)
        return true;
    return platform == u"xcb"_s && x11SelectionOwned();
}
} // namespace

bool isActive()
{
    static const bool active = ask();
    return active;
}

} // namespace Compositor

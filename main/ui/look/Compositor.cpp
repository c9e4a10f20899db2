#include "ui/look/Compositor.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace Compositor {
namespace {
template <class Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

bool x11SelectionOwned()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return false;
    xcb_connection_t* connection = x11->connection();
    const int screens = xcb_setup_roots_length(xcb_get_setup(connection));
    for (int screen = 0; screen < screens; ++screen) {
        const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
        const ReplyPtr<xcb_intern_atom_reply_t> atom(
            xcb_intern_atom_reply(connection,
                                  xcb_intern_atom(connection, true, name.size(), name.constData()), nullptr),
            &std::free);
        if (!atom || atom->atom == XCB_ATOM_NONE)
            continue;
        const ReplyPtr<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                          nullptr),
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

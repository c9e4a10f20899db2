#include "ui/look/Compositor.h"

#include "ui/look/X11.h"

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace Compositor {
namespace {
// Set by standIn; while it holds a value, blursBehind returns it and asks no server.
std::optional<bool> standingIn;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

bool selectionOwned(xcb_connection_t* connection, int screen)
{
    const xcb_atom_t atom = X11::atom(connection, "_NET_WM_CM_S" + QByteArray::number(screen), true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const Owned<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom), nullptr),
        &std::free);
    // A failed request gives a null reply, which counts as no owner.
    return owner && owner->owner != XCB_NONE;
}

// KWin's blur effect puts a property of this name on the root window while it is loaded and
// deletes it when it unloads.
bool blurAnnounced(xcb_connection_t* connection, xcb_window_t root)
{
    const xcb_atom_t atom = X11::atom(connection, "_KDE_NET_WM_BLUR_BEHIND_REGION", true);
    if (atom == XCB_ATOM_NONE)
        return false;
    const Owned<xcb_get_property_reply_t> property(
        xcb_get_property_reply(
            connection, xcb_get_property(connection, false, root, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
            nullptr),
        &std::free);
    // A read of zero length suffices: the reply's type is none exactly when the property is
    // absent.
    return property && property->type != XCB_ATOM_NONE;
}

struct X11Desktop
{
    bool compositorRuns = false;
    bool blurAnnounced = false;
};

X11Desktop askX11()
{
    X11Desktop desktop;
    xcb_connection_t* connection = X11::connection();
    if (!connection)
        return desktop;
    int screen = 0;
    for (auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection)); roots.rem;
         xcb_screen_next(&roots), ++screen) {
        if (selectionOwned(connection, screen)) {
            desktop.compositorRuns = true;
            // Blur counts as announced once any screen with a running compositor shows the
            // property.
            desktop.blurAnnounced = desktop.blurAnnounced || blurAnnounced(connection, roots.data->root);
        }
    }
    return desktop;
}
} // namespace

bool blursBehind()
{
    if (standingIn)
        return *standingIn;
    const QString platform = QGuiApplication::platformName();
    const X11Desktop desktop = askX11();
    return blursBehind(platform, desktop.compositorRuns, desktop.blurAnnounced);
}

bool blursBehind(QStringView platform, bool compositorRuns, bool blurAnnounced)
{
    if (platform == u"offscreen"_s)
        return true;
    // An announcement outlives a compositor that crashed: no blur without one that runs.
    return platform == u"xcb"_s && compositorRuns && blurAnnounced;
}

void standIn(std::optional<bool> blurs)
{
    standingIn = blurs;
}

} // namespace Compositor

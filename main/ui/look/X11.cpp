#include "ui/look/X11.h"

#include <QGuiApplication>
#include <QList>
#include <QRegion>
#include <QWidget>
#include <cstdlib>
#include <iterator>
#include <memory>

namespace X11 {

xcb_connection_t* connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* connection, const QByteArray& name, bool onlyIfExists)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, onlyIfExists, name.size(), name.constData()), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void floatOnAllWorkspaces(QWidget* window)
{
    xcb_connection_t* x = connection();
    if (!x)
        return;
    const auto id = xcb_window_t(window->winId());
    // Qt adds its own states to these when it maps the window.
    const xcb_atom_t states[] = {atom(x, "_NET_WM_STATE_SKIP_TASKBAR"), atom(x, "_NET_WM_STATE_SKIP_PAGER"),
                                 atom(x, "_NET_WM_STATE_STICKY")};
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        std::size(states), states);
    // Window managers that keep windows on one desktop and know no sticky state read this one.
    const quint32 allDesktops = 0xFFFFFFFF;
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, atom(x, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                        &allDesktops);
    xcb_flush(x);
}

void blurBehind(QWidget* window, const QRegion& region)
{
    xcb_connection_t* x = connection();
    if (!x)
        return;
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t property = atom(x, "_KDE_NET_WM_BLUR_BEHIND_REGION");
    // KWin blurs the whole window for an empty list.
    if (region.isEmpty()) {
        xcb_delete_property(x, id, property);
        xcb_flush(x);
        return;
    }
    // x, y, width and height of each rectangle, in the server's pixels.
    const qreal ratio = window->devicePixelRatioF();
    const auto scaled = [ratio](int value) { return quint32(qRound(value * ratio)); };
    QList<quint32> rectangles;
    for (const QRect& rect : region) {
        rectangles << scaled(rect.x()) << scaled(rect.y())
                   << scaled(rect.x() + rect.width()) - scaled(rect.x())
                   << scaled(rect.y() + rect.height()) - scaled(rect.y());
    }
    xcb_change_property(x, XCB_PROP_MODE_REPLACE, id, property, XCB_ATOM_CARDINAL, 32,
                        quint32(rectangles.size()), rectangles.constData());
    xcb_flush(x);
}

} // namespace X11

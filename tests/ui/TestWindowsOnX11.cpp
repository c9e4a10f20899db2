#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/SettingsSandbox.h"
#include "ui/look/Backdrop.h"
#include "ui/look/Look.h"
#include "ui/look/X11.h"
#include "ui/menu/MenuTab.h"
#include "ui/menu/MenuView.h"
#include "ui/menu/MenuWindow.h"
#include "ui/popup/CallPopupPanel.h"
#include "ui/popup/CallPopupView.h"
#include "ui/widgets/Text.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <cstdlib>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace {
// Beside other tests a window manager may take seconds to frame, place or resize a window.
constexpr int patience = 20000;

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <typename Reply> Owned<Reply> own(Reply* reply)
{
    return Owned<Reply>(reply, &std::free);
}

// The X server as the window manager and the compositor see it, over a connection of its own,
// so that reading never runs the program's event loop.
class XServer
{
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        // What happens to the windows on the screen's top level, as the window manager sees it.
        const quint32 mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    ~XServer() { xcb_disconnect(m_connection); }

    // Whether a compositing manager runs, waiting for one that is starting.
    bool compositorRuns()
    {
        for (int tries = 0; tries < 800; ++tries) {
            if (compositor() != XCB_NONE)
                return true;
            QThread::msleep(25);
        }
        return false;
    }
    // Stops the compositing manager as a crash would: the server drops its connection.
    bool stopCompositor()
    {
        const xcb_window_t owner = compositor();
        if (owner == XCB_NONE)
            return false;
        xcb_kill_client(m_connection, owner);
        for (int tries = 0; tries < 800; ++tries) {
            if (compositor() == XCB_NONE)
                return true;
            QThread::msleep(25);
        }
        return false;
    }
    // Announces blur behind windows on the root window, or withdraws it, as KWin's blur effect
    // does when it loads and unloads.
    void announceBlur(bool announced)
    {
        const xcb_atom_t property = X11::atom(m_connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
        const quint8 nothing = 0;
        if (announced)
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_root, property, property, 8, 1,
                                &nothing);
        else
            xcb_delete_property(m_connection, m_root, property);
        sync();
    }
    // 32 bits for a window with an alpha channel, which the compositor blends with what lies behind.
    int depth(xcb_window_t window)
    {
        const auto geometry =
            own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        return geometry ? geometry->depth : 0;
    }
    xcb_window_t parent(xcb_window_t window)
    {
        const auto tree =
            own(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        return tree ? tree->parent : XCB_NONE;
    }
    // Whether the window exists and the window manager has put it into a frame.
    bool framed(xcb_window_t window)
    {
        const xcb_window_t above = parent(window);
        return above != XCB_NONE && above != m_root;
    }
    // Waits, without running the program's event loop, until the window manager has put the
    // window into a frame of its own: as soon as it has, while it may still be placing the frame.
    bool waitUntilFramed(xcb_window_t window)
    {
        const QDeadlineTimer deadline(patience);
        while (!deadline.hasExpired()) {
            if (framed(window))
                return true;
        }
        return false;
    }
    void forgetEvents()
    {
        sync();
        while (auto event = own(xcb_poll_for_event(m_connection)))
            ;
    }
    // Whether the X server told of a move, resize or restacking of the window while it stood on
    // the top level, since the events were last forgotten. Qt asks where a window is when it
    // handles such an event; by then the window manager may be placing the window's new frame.
    bool configuredOnTopLevel(xcb_window_t window)
    {
        sync();
        bool configured = false;
        while (auto event = own(xcb_poll_for_event(m_connection))) {
            if (event->response_type == XCB_CONFIGURE_NOTIFY) // sent by the server, not a client
                configured |= reinterpret_cast<xcb_configure_notify_event_t*>(event.get())->window == window;
        }
        return configured;
    }
    // Where the window lies on the screen.
    QPoint position(xcb_window_t window)
    {
        const auto at = own(xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr));
        return at ? QPoint(at->dst_x, at->dst_y) : QPoint(-1, -1);
    }
    QSize size(xcb_window_t window)
    {
        const auto geometry =
            own(xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr));
        return geometry ? QSize(geometry->width, geometry->height) : QSize();
    }
    // The place the program asked the window manager for (WM_NORMAL_HINTS).
    QPoint hintedPosition(xcb_window_t window)
    {
        const QList<quint32> hints = cardinals(window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS);
        return hints.size() >= 3 ? QPoint(int(hints[1]), int(hints[2])) : QPoint(-1, -1);
    }
    // The region behind the window the compositor is asked to blur; none without the request.
    std::optional<QRegion> blurRegion(xcb_window_t window)
    {
        const xcb_atom_t property = X11::atom(m_connection, "_KDE_NET_WM_BLUR_BEHIND_REGION");
        const auto reply = own(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, property, XCB_ATOM_CARDINAL, 0, 4096),
            nullptr));
        if (!reply || reply->type != XCB_ATOM_CARDINAL || reply->format != 32)
            return std::nullopt;
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        const int count = xcb_get_property_value_length(reply.get()) / 4;
        QRegion region;
        for (int at = 0; at + 3 < count; at += 4)
            region += QRect(int(values[at]), int(values[at + 1]), int(values[at + 2]), int(values[at + 3]));
        return region;
    }

    // Whether the window and all its ancestors are mapped: the window manager shows it.
    bool viewable(xcb_window_t window)
    {
        const auto attributes = own(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }
    // The desktop the window manager keeps the window on; 0xFFFFFFFF for all of them.
    std::optional<quint32> desktop(xcb_window_t window)
    {
        const QList<quint32> values =
            cardinals(window, X11::atom(m_connection, "_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL);
        return values.isEmpty() ? std::nullopt : std::optional(values.first());
    }
    // Asks the window manager for `count` desktops and shows the desktop `index`, as a pager does.
    void useDesktops(quint32 count) { askWindowManager("_NET_NUMBER_OF_DESKTOPS", count); }
    void showDesktop(quint32 index) { askWindowManager("_NET_CURRENT_DESKTOP", index); }

private:
    xcb_window_t compositor()
    {
        const xcb_atom_t selection = X11::atom(m_connection, "_NET_WM_CM_S0");
        const auto owner = own(xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
        return owner ? owner->owner : xcb_window_t(XCB_NONE);
    }
    void askWindowManager(const QByteArray& message, quint32 value)
    {
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = m_root;
        event.type = X11::atom(m_connection, message);
        event.data.data32[0] = value;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(m_connection, false, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_flush(m_connection);
    }
    // Every event the server sent until now is in the queue.
    void sync() { own(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }
    QList<quint32> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        const auto reply = own(xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, false, window, property, type, 0, 64), nullptr));
        if (!reply || reply->format != 32)
            return {};
        const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply.get()));
        return QList<quint32>(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
};

LiveCall ringing(const QString& number)
{
    return {.id = u"1"_s, .number = number, .phase = LiveCall::Phase::ringing()};
}

// The same call once the phone book has named the caller: more lines.
LiveCall named(const QString& number)
{
    LiveCall call = ringing(number);
    call.name = u"Lena Hoffmann"_s;
    call.location = u"Berlin"_s;
    call.ownNumber = u"040 7712345"_s;
    return call;
}

void setCall(FritzModel& model, const LiveCall& call)
{
    model.setLiveCalls({{call.id, call}});
    model.setActiveCallID(call.id);
}

// While it lives, the desktop blurs behind windows on request, as under KWin.
class BlurringDesktop
{
public:
    explicit BlurringDesktop(XServer& x) : m_x(x) { m_x.announceBlur(true); }
    ~BlurringDesktop() { m_x.announceBlur(false); }
    BlurringDesktop(const BlurringDesktop&) = delete;
    BlurringDesktop& operator=(const BlurringDesktop&) = delete;

private:
    XServer& m_x;
};

xcb_window_t idOf(const QWidget* window)
{
    return xcb_window_t(window->winId());
}

// The backdrop's area in its window's coordinates.
QRect inWindow(const QWidget& backdrop)
{
    return {backdrop.mapTo(backdrop.window(), QPoint()), backdrop.size()};
}
} // namespace

// The call pop-up and the menu on an X server under a window manager (openbox) and a compositing
// manager (tests/e2e/x11.sh runs them); on any other platform the X11 requests stay away.
class TestWindowsOnX11 : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    std::unique_ptr<XServer> m_x;
    std::unique_ptr<QProcess> m_compositor; // one started again after a test stopped the first

    static bool onX11() { return QGuiApplication::platformName() == u"xcb"_s; }

private slots:
    void initTestCase()
    {
        if (onX11()) {
            m_x = std::make_unique<XServer>();
            QVERIFY2(m_x->compositorRuns(), "no compositing manager runs");
        }
        Look::setUpApplication();
    }
    void init() { SettingsSandbox::clear(); }

    // After a missed call's pop-up has faded out by itself and the menu has been opened and
    // closed, the next call's pop-up opens in its place: right edge 16 px left of, top edge 12 px
    // below, the top-right corner of the work area; never in the top-left corner. The menu, shown
    // and hidden as often, opens in its place too.
    void popUpOpensInItsPlaceAfterTheMenuClosed()
    {
        if (!onX11())
            QSKIP("needs an X server with a window manager");
        FritzModel model;
        CallPopupPanel panel(model);
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        // In the program the tray icon's window comes first, and Qt's window of the application
        // with it, above which a first pop-up would otherwise be raised.
        menu.winId();
        for (int round = 0; round < 20; ++round) {
            m_x->forgetEvents();
            setCall(model, ringing(u"030 1234"_s));
            panel.show(model);
            const xcb_window_t popup = idOf(panel.window());
            // The window manager frames the pop-up while the program is busy elsewhere ...
            QVERIFY(m_x->waitUntilFramed(popup));
            QVERIFY2(!m_x->configuredOnTopLevel(popup), qPrintable(u"round %1"_s.arg(round)));
            QCoreApplication::processEvents();
            // ... and then the phone book names the caller.
            setCall(model, named(u"030 1234"_s));
            const QWidget* window = panel.window();
            QTRY_COMPARE_WITH_TIMEOUT(panel.view()->findChild<Text*>(u"name"_s)->text(), u"Lena Hoffmann"_s,
                                      patience);
            QTRY_COMPARE_WITH_TIMEOUT(window->size(), window->sizeHint(), patience);
            const QPoint place = CallPopupPanel::origin(QGuiApplication::primaryScreen()->availableGeometry(),
                                                        panel.view()->size()) -
                                 panel.view()->pos();
            // A busy window manager may still be framing the window: it gets time to place it,
            // and a frame left at 0,0 stays there for the whole call.
            QTRY_COMPARE_WITH_TIMEOUT(m_x->size(popup), window->size(), patience);
            QTRY_COMPARE_WITH_TIMEOUT(m_x->position(popup), place, patience);
            QCOMPARE(m_x->hintedPosition(popup), place);

            panel.hide();
            QTRY_VERIFY_WITH_TIMEOUT(!panel.window()->isVisible(), patience);
            QTRY_VERIFY_WITH_TIMEOUT(!m_x->framed(popup), patience);
            menu.toggle({});
            QTRY_VERIFY_WITH_TIMEOUT(m_x->framed(idOf(&menu)), patience);
            QTRY_COMPARE_WITH_TIMEOUT(m_x->position(idOf(&menu)), menu.pos(), patience);
            QTest::keyClick(&menu, Qt::Key_Escape);
            QVERIFY(!menu.isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!m_x->framed(idOf(&menu)), patience);
        }
    }

    // The pop-up floats over every workspace: switched to another one during a call, the user
    // still sees it, while an ordinary window stays behind. Each show makes a new window.
    void popUpIsOnEveryWorkspace()
    {
        if (!onX11())
            QSKIP("needs an X server with a window manager");
        m_x->useDesktops(4);
        const auto back = qScopeGuard([this] { m_x->showDesktop(0); });
        QWidget ordinary;
        ordinary.resize(200, 100);
        ordinary.show();
        QTRY_VERIFY_WITH_TIMEOUT(m_x->viewable(idOf(&ordinary)), patience);
        FritzModel model;
        CallPopupPanel panel(model);
        for (int call = 0; call < 2; ++call) {
            setCall(model, ringing(u"030 1234"_s));
            panel.show(model);
            const xcb_window_t popup = idOf(panel.window());
            QTRY_VERIFY_WITH_TIMEOUT(m_x->viewable(popup), patience);
            QCOMPARE(m_x->desktop(popup), 0xFFFFFFFFu);
            for (const quint32 desktop : {1u, 3u}) {
                m_x->showDesktop(desktop);
                QTRY_VERIFY_WITH_TIMEOUT(!m_x->viewable(idOf(&ordinary)), patience);
                QVERIFY2(m_x->viewable(popup), qPrintable(u"desktop %1, call %2"_s.arg(desktop).arg(call)));
                m_x->showDesktop(0);
                QTRY_VERIFY_WITH_TIMEOUT(m_x->viewable(idOf(&ordinary)), patience);
                QVERIFY(m_x->viewable(popup));
            }
            panel.hide();
            QTRY_VERIFY_WITH_TIMEOUT(!panel.window()->isVisible(), patience);
        }
    }

    // Behind the pop-up only its rounded panel is blurred, never the shadow around it; the
    // region follows the panel as a call with more lines makes it taller.
    void blurBehindThePopUpFollowsItsRoundedPanel()
    {
        if (!onX11())
            QSKIP("needs an X server");
        const BlurringDesktop kwin(*m_x);
        FritzModel model;
        CallPopupPanel panel(model);
        setCall(model, ringing(u"030 1234"_s));
        panel.show(model);
        const QWidget* view = panel.view();
        QVERIFY(panel.window()->testAttribute(Qt::WA_TranslucentBackground));
        const auto blurred = [&] { return m_x->blurRegion(idOf(panel.window())).value_or(QRegion()); };
        QTRY_COMPARE_WITH_TIMEOUT(blurred().boundingRect(), inWindow(*view), patience);
        const int before = view->height();

        setCall(model, named(u"030 1234"_s));
        QTRY_VERIFY_WITH_TIMEOUT(view->height() > before, patience);
        QTRY_COMPARE_WITH_TIMEOUT(blurred().boundingRect(), inWindow(*view), patience);
        const QRegion region = blurred();
        const QRect panelArea = inWindow(*view);
        const int radius = 16;
        for (const QPoint& corner :
             {panelArea.topLeft(), panelArea.topRight(), panelArea.bottomLeft(), panelArea.bottomRight()})
            QVERIFY2(!region.contains(corner), qPrintable(u"%1,%2"_s.arg(corner.x()).arg(corner.y())));
        for (const QPoint& edge :
             {panelArea.topLeft() + QPoint(radius, 0), panelArea.topLeft() + QPoint(0, radius),
              panelArea.bottomRight() - QPoint(radius, 0), panelArea.center()})
            QVERIFY2(region.contains(edge), qPrintable(u"%1,%2"_s.arg(edge.x()).arg(edge.y())));
    }

    // Behind the menu its whole backdrop is blurred, also after another tab changed its height.
    void blurBehindTheMenuCoversItsBackdrop()
    {
        if (!onX11())
            QSKIP("needs an X server");
        const BlurringDesktop kwin(*m_x);
        FritzModel model;
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        menu.toggle({});
        QVERIFY(menu.isSeeThrough());
        const auto* backdrop = menu.findChild<Backdrop*>();
        QVERIFY(backdrop);
        const auto blurred = [&] { return m_x->blurRegion(idOf(&menu)).value_or(QRegion()); };
        QTRY_COMPARE_WITH_TIMEOUT(blurred(), QRegion(inWindow(*backdrop)), patience);
        const int before = backdrop->height();

        Settings::shared().setValue(MenuTabs::settingKey, MenuTabs::rawValue(MenuTab::system));
        QTRY_VERIFY_WITH_TIMEOUT(backdrop->height() != before, patience);
        QTRY_COMPARE_WITH_TIMEOUT(blurred(), QRegion(inWindow(*backdrop)), patience);
    }

    // A compositor that offers no blur (xcompmgr here) gets opaque windows, whatever opacity is
    // stored: what lies behind them would read through otherwise.
    void withoutBlurTheWindowsAreOpaque()
    {
        if (!onX11())
            QSKIP("needs an X server");
        Settings::shared().setValue(Look::opacityKey, 0.3);
        FritzModel model;
        CallPopupPanel panel(model);
        setCall(model, ringing(u"030 1234"_s));
        panel.show(model);
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        menu.toggle({});
        for (QWidget* window : {panel.window(), static_cast<QWidget*>(&menu)}) {
            QVERIFY(!window->testAttribute(Qt::WA_TranslucentBackground));
            QTRY_VERIFY_WITH_TIMEOUT(m_x->framed(idOf(window)), patience);
            QCOMPARE(m_x->depth(idOf(window)), 24);
            QVERIFY(!m_x->blurRegion(idOf(window)));
        }
        const QImage picture = menu.grab().toImage();
        QCOMPARE(picture.pixelColor(picture.rect().center()).alpha(), 255);
    }

    // The desktop is asked again at each show: once the compositor has stopped, the next pop-up
    // and the next menu are opaque, with no translucent window, black where it should be clear,
    // left behind. The blur request is left on the root window, as a crashed KWin leaves it.
    void windowsShownAfterTheCompositorStoppedAreOpaque()
    {
        if (!onX11())
            QSKIP("needs an X server");
        const BlurringDesktop kwin(*m_x);
        FritzModel model;
        CallPopupPanel panel(model);
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        const auto showBoth = [&] {
            setCall(model, ringing(u"030 1234"_s));
            panel.show(model);
            menu.toggle({});
        };
        const auto hideBoth = [&] {
            QTest::keyClick(&menu, Qt::Key_Escape);
            panel.hide();
            QTRY_VERIFY_WITH_TIMEOUT(!panel.window()->isVisible(), patience);
        };
        // Each window as Qt made it and as the X server holds it: 32 bits with an alpha channel.
        const auto translucent = [&](bool expected) {
            for (QWidget* window : {panel.window(), static_cast<QWidget*>(&menu)}) {
                if (window->testAttribute(Qt::WA_TranslucentBackground) != expected ||
                    !QTest::qWaitFor([&] { return m_x->framed(idOf(window)); }, patience) ||
                    m_x->depth(idOf(window)) != (expected ? 32 : 24))
                    return false;
            }
            return true;
        };
        showBoth();
        QVERIFY(translucent(true));
        hideBoth();

        QVERIFY(m_x->stopCompositor());
        showBoth();
        QVERIFY(translucent(false));
        // The pop-up's frame is its thin edge, no room for a shadow nobody would blend.
        QCOMPARE(panel.view()->pos(), QPoint(1, 1));
        hideBoth();

        // A compositor that starts again brings the translucency back. It runs on for the tests
        // that follow.
        m_compositor = std::make_unique<QProcess>();
        m_compositor->start(u"xcompmgr"_s, QStringList());
        QVERIFY(m_compositor->waitForStarted());
        QVERIFY(m_x->compositorRuns());
        showBoth();
        QVERIFY(translucent(true));
        hideBoth();
    }

    // Elsewhere nothing is asked of the platform: the backdrops keep the stored opacity.
    void backdropsStayAsTheyAreElsewhere()
    {
        if (onX11())
            QSKIP("for platforms other than X11");
        QVERIFY(!X11::connection());
        FritzModel model;
        CallPopupPanel panel(model);
        setCall(model, ringing(u"030 1234"_s));
        panel.show(model);
        MenuWindow menu(new MenuView(model, [](const QString&) {}));
        menu.toggle({});
        for (const Backdrop* backdrop : {static_cast<const Backdrop*>(panel.view()),
                                         static_cast<const Backdrop*>(menu.findChild<Backdrop*>())}) {
            QWidget* window = backdrop->window();
            QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
            // In the margin below the content.
            const QRect area = inWindow(*backdrop);
            const QImage picture = window->grab().toImage();
            const QPointF inside = QPointF(area.center().x(), area.bottom() - 3) * picture.devicePixelRatio();
            const int alpha = picture.pixelColor(inside.toPoint()).alpha();
            QVERIFY2(qAbs(alpha - qRound(0.65 * 255)) <= 1, qPrintable(QString::number(alpha)));
        }
    }

    // A call's pop-up leaves the keyboard with the window the user types in.
    void popUpLeavesTheKeyboardFocusWhereItIs()
    {
        if (!onX11())
            QSKIP("needs an X server with a window manager");
        QLineEdit editor;
        editor.show();
        editor.activateWindow();
        editor.setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&editor, patience));
        FritzModel model;
        CallPopupPanel panel(model);
        setCall(model, named(u"030 1234"_s));
        panel.show(model);
        // The window manager has framed the pop-up and would have activated it by now.
        QVERIFY(m_x->waitUntilFramed(idOf(panel.window())));
        QTRY_COMPARE(panel.window()->windowOpacity(), 1.0);
        QTest::qWait(200);
        QCOMPARE(QApplication::activeWindow(), &editor);
        QCOMPARE(QApplication::focusWidget(), &editor);
    }
};

QTEST_MAIN(TestWindowsOnX11)
#include "TestWindowsOnX11.moc"

#include "devmodes/SampleData.h"
#include "model/CallEvent.h"
#include "model/CallPopupController.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Compositor.h"
#include "ui/look/Look.h"
#include "ui/popup/CallPopupPanel.h"
#include "ui/popup/CallPopupView.h"
#include "ui/widgets/Text.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {
// What the pop-up's status and name lines read each time the panel or a line is drawn on the
// screen, and at the moment the panel leaves it.
class LinesSeen : public QObject
{
public:
    explicit LinesSeen(const CallPopupPanel& panel) : m_panel(panel)
    {
        panel.window()->installEventFilter(this);
        panel.view()->installEventFilter(this);
        for (Text* line : panel.view()->findChildren<Text*>())
            line->installEventFilter(this);
    }
    QStringList lines() const
    {
        return {m_panel.view()->findChild<Text*>(u"status"_s)->text(),
                m_panel.view()->findChild<Text*>(u"name"_s)->text()};
    }
    QList<QStringList> seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Paint && m_panel.window()->isVisible()) ||
            (watched == m_panel.window() && event->type() == QEvent::Hide))
            seen.append(lines());
        return QObject::eventFilter(watched, event);
    }

private:
    const CallPopupPanel& m_panel;
};
} // namespace

class TestCallPopupPanel : public QObject
{
    Q_OBJECT
    SettingsSandbox m_settings;
    NotificationRecorder m_notices;

    static int windows() { return int(QApplication::topLevelWidgets().size()); }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        QVERIFY(m_notices.isRunning());
        const std::chrono::milliseconds soon(300);
        CallDelays::overrideForTesting({soon, soon, soon});
    }
    void init() { Settings::shared().remove(Look::appearanceKey); }
    void cleanup() { Compositor::standIn(std::nullopt); }

    void origin_data()
    {
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("origin");
        QTest::newRow("whole screen") << QRect(0, 0, 1920, 1080) << QPoint(1564, 12);
        QTest::newRow("below a top panel") << QRect(0, 32, 1920, 1048) << QPoint(1564, 44);
        QTest::newRow("second screen") << QRect(1920, 0, 1280, 1024) << QPoint(2844, 12);
    }
    void origin()
    {
        QFETCH(QRect, available);
        QFETCH(QPoint, origin);
        QCOMPARE(CallPopupPanel::origin(available, QSize(340, 110)), origin);
    }

    void firstShowMakesTheOnlyWindow()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        const int before = windows();
        panel.hide(); // before any show: nothing
        QVERIFY(!panel.window());
        QCOMPARE(windows(), before);

        panel.show(model);
        QWidget* window = panel.window();
        QVERIFY(window);
        QCOMPARE(windows(), before + 1);
        for (int i = 0; i < 10; ++i)
            panel.show(model);
        QCOMPARE(panel.window(), window);
        QCOMPARE(windows(), before + 1);

        QVERIFY(window->isVisible());
        QTRY_COMPARE(window->windowOpacity(), 1.0);
        const QRect shown(panel.view()->mapToGlobal(QPoint()), panel.view()->size());
        QCOMPARE(shown.width(), 340);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(shown.topRight(), QPoint(available.right() - 16, available.top() + 12));
        // The shadow around it stays clear of panels, too.
        QVERIFY(available.contains(window->frameGeometry()));
        // Managed by the window manager, which stacks menus over it and keeps it out of task bars.
        for (const auto flag :
             {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus})
            QVERIFY(window->windowFlags().testFlag(flag));
        QVERIFY(!window->windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    // A light panel on a light desktop still shows its bounds: a shadow falls around it, never
    // beneath its translucent backdrop.
    void shadowFallsAroundThePanel()
    {
        Settings::shared().setValue(Look::appearanceKey, 1);
        FritzModel model;
        CallPopupPanel panel(model);
        SampleData::ringSampleCall(model);
        panel.show(model);
        QTRY_COMPARE(panel.window()->windowOpacity(), 1.0);
        const QImage window = panel.window()->grab().toImage();
        const qreal ratio = window.devicePixelRatio();
        const QRect view = panel.view()->geometry();
        const auto alpha = [&](QPoint at) {
            return window.pixelColor((QPointF(at) * ratio).toPoint()).alpha();
        };
        const QPoint below(view.center().x(), view.bottom() + 3);
        const QPoint aside(view.right() + 3, view.center().y());
        QVERIFY2(alpha(below) > 20, qPrintable(QString::number(alpha(below))));
        QVERIFY2(alpha(aside) > 10, qPrintable(QString::number(alpha(aside))));
        // The panel itself keeps the stored opacity of its backdrop.
        const QColor inside =
            window.pixelColor((QPointF(view.left() + 60, view.bottom() - 4) * ratio).toPoint());
        QVERIFY2(qAbs(inside.alpha() - qRound(0.65 * 255)) <= 1, qPrintable(QString::number(inside.alpha())));
    }

    // Where the desktop does not blur, the panel is an opaque rectangle in a thin edge, whatever
    // opacity is stored; the desktop is asked at each show, so a compositor that stops or starts
    // between calls changes the next pop-up.
    void opaqueWhereTheDesktopDoesNotBlur()
    {
        Settings::shared().setValue(Look::opacityKey, 0.3);
        FritzModel model;
        CallPopupPanel panel(model);
        for (const bool blurs : {false, true, false}) {
            Compositor::standIn(blurs);
            SampleData::ringSampleCall(model);
            panel.show(model);
            QTRY_COMPARE(panel.window()->windowOpacity(), 1.0);
            QWidget* window = panel.window();
            QCOMPARE(window->testAttribute(Qt::WA_TranslucentBackground), blurs);
            const QImage picture = window->grab().toImage();
            const qreal ratio = picture.devicePixelRatio();
            const QRect view = panel.view()->geometry();
            const auto colour = [&](QPoint at) {
                return picture.pixelColor((QPointF(at) * ratio).toPoint());
            };
            const QColor inside = colour({view.left() + 60, view.bottom() - 4});
            QVERIFY2(qAbs(inside.alpha() - (blurs ? qRound(0.3 * 255) : 255)) <= 1,
                     qPrintable(QString::number(inside.alpha())));
            if (!blurs) {
                // One pixel of edge around the content, in every corner too.
                QCOMPARE(view.topLeft(), QPoint(1, 1));
                QCOMPARE(window->size(), view.size() + QSize(2, 2));
                for (const QPoint corner : {QPoint(0, 0), QPoint(window->width() - 1, window->height() - 1)})
                    QCOMPARE(colour(corner).alpha(), 255);
            }
            // Placed by its panel's corner, whatever frame lies around it.
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            QCOMPARE(panel.view()->mapToGlobal(QPoint(view.width() - 1, 0)),
                     QPoint(available.right() - 16, available.top() + 12));
            model.dismissPopup();
            QTRY_VERIFY(!panel.window()->isVisible());
        }
    }

    void followsTheModelsRequests()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        SampleData::ringSampleCall(model);
        model.popup().show(model);
        QVERIFY(panel.window()->isVisible());
        QTRY_COMPARE(panel.view()->findChild<Text*>(u"name"_s)->text(), u"Lena Hoffmann"_s);
        QTRY_COMPARE(panel.window()->windowOpacity(), 1.0);

        // The same panel shows the next call.
        model.setLiveCalls(
            {{u"2"_s, {.id = u"2"_s, .number = u"089 123"_s, .phase = LiveCall::Phase::ringing()}}});
        model.setActiveCallID(u"2"_s);
        QTRY_COMPARE(panel.view()->findChild<Text*>(u"name"_s)->text(), u"089 123"_s);

        model.dismissPopup();
        QTRY_VERIFY(!panel.window()->isVisible());
        QCOMPARE(panel.window()->windowOpacity(), 0.0);
    }

    // A missed call leaves the list just before the panel fades out: until it is gone, the
    // panel shows that call, never an empty box.
    void showsTheLastCallUntilGone()
    {
        FritzModel model;
        model.setDndManual(false);
        model.setDndScheduled(false);
        model.setPopupIncoming(true);
        CallPopupPanel panel(model);
        model.handleMonitorLine(u"16.12.26 10:00:00;RING;4;0301111;555;SIP0;"_s);
        QVERIFY(panel.window()->isVisible());
        model.handleMonitorLine(u"16.12.26 10:00:05;DISCONNECT;4;0;"_s);
        LinesSeen watch(panel);
        const QStringList missed{u"Verpasster Anruf"_s, u"0301111"_s};
        QTRY_COMPARE(watch.lines(), missed);

        QTRY_VERIFY(!panel.window()->isVisible());
        QVERIFY(model.liveCalls().isEmpty());
        QVERIFY(!watch.seen.isEmpty());
        for (const QStringList& lines : std::as_const(watch.seen))
            QCOMPARE(lines, missed);
        // Hidden, it lets the call go: the next time it shows what the model has then.
        QCOMPARE(watch.lines(), QStringList({QString(), QString()}));
    }

    void draggingTheBackgroundMovesThePanel()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        SampleData::ringSampleCall(model);
        panel.show(model);
        QWindow* window = panel.window()->windowHandle();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QPoint start = panel.window()->pos();
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(150, 20)); // on the status line
        QTest::mouseMove(window, QPoint(110, 60));
        // The pointer stays where it took hold of the panel, which has moved with it.
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(150, 20));
        QCOMPARE(panel.window()->pos(), start + QPoint(-40, 40));
    }

    // While the window manager frames the pop-up, Qt may take the new frame's place, still 0,0,
    // for the pop-up's own and would send it with the next resize; until the pop-up is on the
    // screen it goes back where it was put. A drag moves it for good.
    void keepsItsPlaceWhileBeingFramed()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        panel.show(model);
        QWidget* window = panel.window();
        const QPoint place = window->pos();
        window->move(0, 0);
        QCOMPARE(window->pos(), place);
        window->resize(window->width(), window->height() + 20);
        QCOMPARE(window->pos(), place);
    }

    // A call during the fade-out keeps the panel on the screen.
    void showDuringTheFadeOutWins()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        panel.show(model);
        QTRY_COMPARE(panel.window()->windowOpacity(), 1.0);
        panel.hide();
        QTest::qWait(60);
        QVERIFY(panel.window()->windowOpacity() < 1.0);
        panel.show(model);
        QTest::qWait(400);
        QVERIFY(panel.window()->isVisible());
        QCOMPARE(panel.window()->windowOpacity(), 1.0);
    }

    // The appearance is read at each show; a change while the panel is hidden shows next time.
    void takesTheAppearanceAtEachShow()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        Settings::shared().setValue(Look::appearanceKey, 2);
        panel.show(model);
        QVERIFY(Look::isDark(panel.view()->palette()));
        Settings::shared().setValue(Look::appearanceKey, 1);
        QVERIFY(Look::isDark(panel.view()->palette()));
        panel.hide();
        panel.show(model);
        QVERIFY(!Look::isDark(panel.view()->palette()));
        Settings::shared().setValue(Look::appearanceKey, 0);
        panel.show(model);
        QVERIFY(!panel.window()->testAttribute(Qt::WA_SetPalette));
    }

    // The panel as the desktop shows it: translucent, with round corners, over a busy wallpaper.
    void pictures()
    {
        FritzModel model;
        CallPopupPanel panel(model);
        SampleData::ringSampleCall(model);
        for (const auto& [appearance, side] : {std::pair{1, "light"}, {2, "dark"}}) {
            Settings::shared().setValue(Look::appearanceKey, appearance);
            panel.show(model);
            QTRY_COMPARE(panel.view()->findChild<Text*>(u"name"_s)->text(), u"Lena Hoffmann"_s);
            const QImage window = panel.window()->grab().toImage();
            QImage wallpaper(window.size() + QSize(40, 40), QImage::Format_ARGB32);
            QPainter painter(&wallpaper);
            QLinearGradient sky(0, 0, wallpaper.width(), wallpaper.height());
            sky.setColorAt(0, QColor(0x2c, 0x5f, 0x8a));
            sky.setColorAt(0.5, QColor(0xe0, 0x9f, 0x3e));
            sky.setColorAt(1, QColor(0x3a, 0x7d, 0x44));
            painter.fillRect(wallpaper.rect(), sky);
            painter.drawImage(20, 20, window);
            painter.end();
            ViewShots::saveImage(wallpaper, u"call-panel-"_s + QString::fromLatin1(side));
        }
    }
};

QTEST_MAIN(TestCallPopupPanel)
#include "TestCallPopupPanel.moc"

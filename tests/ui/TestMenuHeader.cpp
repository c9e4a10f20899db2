/*
 * Checks the menu's header: the model name and a detail row of firmware, update, busy and
 * do-not-disturb parts whose visibility follows the model. It also checks that very long router
 * text ends within the header's width, that the do-not-disturb moon follows a daily schedule, and
 * that the refresh button polls a fake router while merely showing the header does not. Settings
 * are cleared before every case. Visibility is read through visibleParts, which reports parts in a
 * fixed order, so every expected list keeps that order.
 */
#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "model/FritzModel.h"
#include "router/TR064Client.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/Look.h"
#include "ui/menu/MenuHeader.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QProgressBar>
#include <QTest>

using namespace Qt::StringLiterals;

class TestMenuHeader : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

    // Looks up each part by object name; the header must hold all four names, since a missing one
    // would yield a null pointer.
    static QStringList visibleParts(const MenuHeader& header)
    {
        QStringList parts;
        for (const QString& name : {u"firmware"_s, u"update"_s, u"busy"_s, u"dnd"_s})
            if (header.findChild<QWidget*>(name)->isVisible())
                parts << name;
        return parts;
    }

private slots:
    void initTestCase() { Look::setUpApplication(); }
    // Runs before each case, so settings stored by one case cannot carry over into the next.
    void init() { SettingsSandbox::clear(); }

    void detailRow_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("firmware") << u"8.25"_s << false << QStringList{u"firmware"_s};
        QTest::newRow("firmware and update") << u"8.25"_s << true << QStringList{u"firmware"_s, u"update"_s};
        // Without a firmware string the firmware part hides, yet its label still holds the prefix
        // with nothing after it.
        QTest::newRow("description not read yet") << QString() << false << QStringList{};
        QTest::newRow("update alone") << QString() << true << QStringList{u"update"_s};
    }
    void detailRow()
    {
        QFETCH(QString, firmware);
        QFETCH(bool, update);
        QFETCH(QStringList, parts);
        FritzModel model;
        MenuHeader header(model);
        header.show();
        model.setModelName(u"FRITZ!Box 5590 Fiber"_s);
        model.setFirmware(firmware);
        if (update)
            model.setUpdateVersion(u"8.30"_s);
        QTRY_COMPARE(header.findChild<Text*>(u"modelName"_s)->text(), u"FRITZ!Box 5590 Fiber"_s);
        QCOMPARE(visibleParts(header), parts);
        QCOMPARE(header.findChild<Text*>(u"firmware"_s)->text(), u"FRITZ!OS "_s + firmware);
        QCOMPARE(header.findChild<Text*>(u"update"_s)->text(), u"· Update verfügbar"_s);
    }

    void longRouterTextEndsWithinTheHeader()
    {
        FritzModel model;
        // Ten thousand characters each, far wider than any header, must still end within the 342
        // pixel width.
        model.setModelName(QString(10000, u'F'));
        model.setFirmware(QString(10000, u'7'));
        MenuHeader header(model);
        header.setFixedWidth(342);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));
        QCOMPARE(partsBeyondTheWidth(&header), QStringList());
    }

    void busyAndDoNotDisturb()
    {
        FritzModel model;
        MenuHeader header(model);
        header.show();
        model.setFirmware(u"8.25"_s);
        model.setBusy(u"Neustart"_s);
        // Busy text shows next to the firmware; clearing it and turning on manual do-not-disturb
        // swaps the busy part for the moon.
        QTRY_COMPARE(visibleParts(header), (QStringList{u"firmware"_s, u"busy"_s}));
        model.setBusy(std::nullopt);
        model.setDndManual(true);
        QTRY_COMPARE(visibleParts(header), (QStringList{u"firmware"_s, u"dnd"_s}));
        auto* moon = header.findChild<SymbolView*>(u"dnd"_s);
        QCOMPARE(moon->toolTip(), u"Nicht stören ist aktiv"_s);
        QCOMPARE(moon->tone(), Look::Tone::Indigo);
        model.setDndManual(false);
        QTRY_COMPARE(visibleParts(header), QStringList{u"firmware"_s});

        // A schedule that holds all day long except for the minute that just began.
        if (QTime::currentTime().second() >= 58)
            QTest::qWait(2500); // not across the turn of a minute
        const int now = QTime::currentTime().hour() * 60 + QTime::currentTime().minute();
        // Running from the next minute to the current one wraps past midnight and covers every
        // minute except this one. At 10:00, now is 600 and the range 601 to 600 leaves 600 out, so
        // the moon stays hidden.
        model.setDndFrom((now + 1) % 1440);
        model.setDndTo(now);
        model.setDndScheduled(true);
        // A short wait gives a wrong update time to show before the negative check.
        QTest::qWait(20);
        QCOMPARE(visibleParts(header), QStringList{u"firmware"_s});
        // The range now runs from the current minute to the next, covering now, so the moon
        // appears.
        model.setDndTo((now + 1) % 1440);
        model.setDndFrom(now);
        QTRY_COMPARE(visibleParts(header), (QStringList{u"firmware"_s, u"dnd"_s}));
    }

    void refreshButtonPollsAtOnce()
    {
        FakeRouter router;
        QVERIFY(router.start());
        router.useForClients();
        FakeInternet internet(router);
        FritzModel model;
        // The client talks to the fake router at the local address with empty credentials. Its
        // deleter calls deleteLater, so the event loop destroys the client later rather than at
        // once.
        model.useClient(std::shared_ptr<TR064Client>(new TR064Client(u"127.0.0.1"_s, QString(), QString()),
                                                     [](TR064Client* client) { client->deleteLater(); }));
        MenuHeader header(model);
        header.show();
        // The wait lets any poll started by showing the header reach the fake router before the
        // check that none arrived.
        QTest::qWait(50);
        QVERIFY(router.requests().isEmpty()); // showing it does not refresh
        auto* button = header.findChild<SymbolButton*>(u"refresh"_s);
        QCOMPARE(button->toolTip(), u"Aktualisieren"_s);
        button->click();
        // reachable becomes true only after an answer from the fake router, which the click must
        // trigger.
        QTRY_VERIFY(model.reachable() == true);
    }

    void pictures()
    {
        FritzModel model;
        model.setModelName(u"FRITZ!Box 5590 Fiber"_s);
        model.setFirmware(u"8.25"_s);
        model.setUpdateVersion(u"8.30"_s);
        model.setBusy(u"Neustart"_s);
        model.setDndManual(true);
        MenuHeader header(model);
        header.setFixedWidth(342);
        ViewShots::save(&header, u"menu-header-light"_s, 1);
        ViewShots::save(&header, u"menu-header-dark"_s, 2);
        // Everything at once still fits the menu's width.
        QCOMPARE(visibleParts(header), (QStringList{u"firmware"_s, u"update"_s, u"busy"_s, u"dnd"_s}));
        QCOMPARE(partsBeyondTheWidth(&header), QStringList());
    }
};

QTEST_MAIN(TestMenuHeader)
#include "TestMenuHeader.moc"

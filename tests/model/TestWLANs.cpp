/*
 * Drives the model's WLAN features against a fake router through HomeFixture: loading the list of
 * services, switching a service off or on behind a confirmation question, and fetching a join
 * code. Each test sets the fake's services, tells the model how many services to ask for, and then
 * awaits the model's coroutines or waits for the busy action to end. A queued confirmer answers
 * the question in most tests. One test uses the real dialog instead, to show that the row passed
 * in before the dialog's event loop is the one that gets switched. The settings sandbox lives as
 * long as the test object.
 */
#include "HomeFixture.h"
#include "support/SettingsSandbox.h"
#include "ui/app/ConfirmDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using WLAN = FakeHome::WLAN;

namespace {

// A 2.4 GHz band, a 5 GHz band with no frequency so that its label comes from its position, and a
// switched-off guest network; the semicolon in the shared passphrase exercises escaping.
const QList<WLAN> threeServices{{u"Home"_s, true, u"2400"_s, u"11i"_s, u"secret;1"_s},
                                {u"Home 5"_s, true, {}, u"11i"_s, u"secret;1"_s},
                                {u"Gäste"_s, false, u"2400"_s, u"11i"_s, u"welcome"_s}};

} // namespace

// The WLAN services of the fake router: the list, switching with its question, the join code.
class TestWLANs : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void listsAnsweringServices()
    {
        HomeFixture f;
        f.home.setWLANs(threeServices);
        // Without this count the model asks no service at all, as the next test shows.
        f.model.setWlanCount(3);
        f.await(f.model.loadWLANs());
        // Labels come from the frequency or the position, and only the third service is flagged as
        // guest.
        QCOMPARE(f.model.wlans(), (QList<WLANInfo>{{1, u"Home"_s, true, u"2,4 GHz"_s, false},
                                                   {2, u"Home 5"_s, true, u"5 GHz"_s, false},
                                                   {3, u"Gäste"_s, false, u"Gastzugang"_s, true}}));

        // A failing service is left out; the guest access is still the last of three.
        f.home.fail(FakeHome::wlanURL(2), u"GetInfo"_s);
        f.await(f.model.loadWLANs());
        // The remaining rows are services 1 and 3, so the guest row is now second and is still
        // recognised by position.
        QCOMPARE(f.model.wlans().size(), 2);
        QCOMPARE(f.model.wlans()[1].band, u"Gastzugang"_s);

        // Every service failing publishes the empty list.
        for (int n = 1; n <= 3; ++n)
            f.home.fail(FakeHome::wlanURL(n), u"GetInfo"_s);
        // The list is replaced even when empty, instead of keeping the previous load.
        f.await(f.model.loadWLANs());
        QVERIFY(f.model.wlans().isEmpty());
    }

    void withoutServiceCountNothingIsAsked()
    {
        HomeFixture f;
        f.home.setWLANs(threeServices);
        // A list set earlier stays as it was when no service count is known.
        f.model.setWlans({{1, u"old"_s, true, u"2,4 GHz"_s, false}});
        f.await(f.model.loadWLANs());
        QCOMPARE(f.model.wlans().size(), 1);
        // Not a single GetInfo request reaches the fake.
        QVERIFY(f.home.calls(FakeHome::wlanURL(1), u"GetInfo"_s).isEmpty());
    }

    void switchingOffAsksFirst_data()
    {
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("switched");
        QTest::newRow("band, confirmed") << 2 << true << true << true;
        QTest::newRow("band, cancelled") << 2 << false << true << false;
        QTest::newRow("guest access asks nothing") << 3 << false << false << true;
    }
    void switchingOffAsksFirst()
    {
        QFETCH(int, service);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, switched);
        HomeFixture f;
        auto services = threeServices;
        // The guest network starts switched on, so switching it off is a real change.
        services[2].enabled = true;
        f.home.setWLANs(services);
        f.model.setWlanCount(3);
        f.await(f.model.loadWLANs());
        // The queued answer is used only if the model asks.
        f.confirmer->enqueue(answer);

        // Timed to show that the model pauses before reloading after a switch.
        QElapsedTimer clock;
        clock.start();
        f.model.setWLAN(f.model.wlans()[service - 1], false);
        if (asked) {
            // Title, text and the confirming button must match exactly, including the non-breaking
            // spaces.
            f.verifyAsked(
                u"5\u00a0GHz-WLAN ausschalten?"_s,
                u"Alle Geräte in „Home 5“ (5\u00a0GHz) verlieren die Verbindung – evtl. auch dieser "
                u"Computer. Wieder einschalten geht dann nur per LAN, über ein anderes Band oder an der "
                u"FRITZ!Box selbst."_s,
                u"Ausschalten"_s);
        } else {
            QVERIFY(f.confirmer->questions().isEmpty());
        }
        // On cancel nothing is sent and the model is not left busy.
        if (!switched) {
            QVERIFY(!f.model.busy());
            QVERIFY(f.home.calls(FakeHome::wlanURL(service), u"SetEnable"_s).isEmpty());
            return;
        }
        // While the switch runs, busy holds the name of the action.
        QCOMPARE(f.model.busy(), u"WLAN"_s);
        QVERIFY(f.actionEnds());
        // The label stays until the reload after the pause has shown the new state.
        QVERIFY(clock.elapsed() >= 1000);
        // The first SetEnable request carries 0 for off, and the reloaded list shows the service
        // off.
        QCOMPARE(f.home.calls(FakeHome::wlanURL(service), u"SetEnable"_s).first().value(u"NewEnable"_s),
                 u"0"_s);
        QVERIFY(!f.model.wlans()[service - 1].enabled);
    }

    // The dialog runs its own event loop; a row that is refreshed meanwhile does not redirect
    // the switch to another WLAN.
    void switchesTheWLANThatWasAskedAbout()
    {
        HomeFixture f;
        f.home.setWLANs(threeServices);
        f.model.setWlanCount(3);
        f.model.setConfirmer(std::make_shared<ConfirmDialog>());
        WLANInfo row{2, u"Home 5"_s, true, u"5 GHz"_s, false};
        // Fires inside the dialog's own event loop: it rewrites the caller's row to service 1 and
        // then presses the first button, which confirms.
        QTimer::singleShot(0, [&row] {
            row = WLANInfo{1, u"Home"_s, true, u"2,4 GHz"_s, false};
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->buttons().first()->click();
        });
        f.model.setWLAN(row, false);
        QVERIFY(f.actionEnds());
        // Exactly one switch, for service 2 as asked, and none for service 1.
        QCOMPARE(f.home.calls(FakeHome::wlanURL(2), u"SetEnable"_s).size(), 1);
        QVERIFY(f.home.calls(FakeHome::wlanURL(1), u"SetEnable"_s).isEmpty());
    }

    void switchingOnAsksNothing()
    {
        HomeFixture f;
        f.home.setWLANs(threeServices);
        f.model.setWlanCount(3);
        // Switching on skips the question, even for the guest network.
        f.model.setWLAN({3, u"Gäste"_s, false, u"Gastzugang"_s, true}, true);
        QVERIFY(f.actionEnds());
        QVERIFY(f.confirmer->questions().isEmpty());
        QCOMPARE(f.home.calls(FakeHome::wlanURL(3), u"SetEnable"_s).first().value(u"NewEnable"_s), u"1"_s);
        // The third row is enabled after the reload that follows the switch.
        QVERIFY(f.model.wlans()[2].enabled);
    }

    void refusedSwitchIsFlashedWithoutReload()
    {
        HomeFixture f;
        f.home.setWLANs(threeServices);
        f.model.setWlanCount(3);
        // Only SetEnable on service 1 fails, with code 401, so the message must carry the router's
        // code and no GetInfo may follow.
        f.home.fail(FakeHome::wlanURL(1), u"SetEnable"_s, u"401"_s);
        f.model.setWLAN({1, u"Home"_s, false, u"2,4 GHz"_s, false}, true);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.lastMessage(), u"WLAN: FRITZ!Box-Fehler 401"_s);
        QVERIFY(f.home.calls(FakeHome::wlanURL(1), u"GetInfo"_s).isEmpty());
    }

    void joinCode_data()
    {
        QTest::addColumn<QString>("beacon");
        QTest::addColumn<QString>("passphrase");
        QTest::addColumn<QString>("password");
        QTest::newRow("protected") << u"11i"_s << u"secret;1"_s << u"secret;1"_s;
        QTest::newRow("beacon None is open") << u"None"_s << u"secret;1"_s << u""_s;
        QTest::newRow("no passphrase is open") << u"WPA"_s << u""_s << u""_s;
    }
    void joinCode()
    {
        QFETCH(QString, beacon);
        QFETCH(QString, passphrase);
        QFETCH(QString, password);
        HomeFixture f;
        // A single service whose name on the router differs from the row that is passed in.
        f.home.setWLANs({{u"Router name"_s, true, u"2400"_s, beacon, passphrase}});
        // The code carries the SSID as loaded, not the one the router reports now.
        const auto result = QCoro::waitFor(f.model.wlanQR({1, u"Shown name"_s, true, u"2,4 GHz"_s, false}));
        QVERIFY(result);
        QCOMPARE(result->ssid, u"Shown name"_s);
        QCOMPARE(result->password, password);
        QVERIFY(!result->image.isNull());
        // Fetching a join code does not leave the model busy.
        QVERIFY(!f.model.busy());
    }

    void joinCodeFailsWithTheRouterError_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("GetInfo") << u"GetInfo"_s;
        QTest::newRow("GetSecurityKeys") << u"GetSecurityKeys"_s;
    }
    void joinCodeFailsWithTheRouterError()
    {
        QFETCH(QString, action);
        HomeFixture f;
        f.home.setWLANs(threeServices);
        // A failure of either request with code 820 turns the whole result into that UPnP error.
        f.home.fail(FakeHome::wlanURL(1), action, u"820"_s);
        const auto result = QCoro::waitFor(f.model.wlanQR({1, u"Home"_s, true, u"2,4 GHz"_s, false}));
        QVERIFY(!result);
        QCOMPARE(result.error(), TR064Error::upnp(u"820"_s));
    }

    void joinCodeTooLongForAQRCode()
    {
        HomeFixture f;
        // A 3000-character passphrase cannot fit into a QR code, and the model reports this as a
        // bad response.
        f.home.setWLANs({{u"x"_s, true, u"2400"_s, u"11i"_s, QString(3000, u'p')}});
        const auto result = QCoro::waitFor(f.model.wlanQR({1, u"x"_s, true, u"2,4 GHz"_s, false}));
        QVERIFY(!result);
        QCOMPARE(result.error(), TR064Error::badResponse());
    }
};

QTEST_MAIN(TestWLANs)
#include "TestWLANs.moc"

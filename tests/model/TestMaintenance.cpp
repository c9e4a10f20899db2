/*
 * Drives the router model's maintenance features against a fake router from HomeFixture and checks
 * what the notification recorder receives: firmware update notices, monthly data-limit warnings,
 * device log loading, and reconnect and reboot behind their confirmation questions. init wipes the
 * stored settings and the recorded notices before every test, so once-only marks from one test
 * cannot silence another. Notices arrive asynchronously, so the tests wait for a count and then
 * pause briefly to show that no extra notice follows.
 */
#include "HomeFixture.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"

#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A traffic counter with one sample for today, holding the given bytes in its first field and 0 in
// its second.
TrafficCounter usedThisMonth(double bytes)
{
    return TrafficCounter::withSampleDays(
        {{TrafficCounter::dayKey(QDateTime::currentDateTime()), {bytes, 0}}});
}

QString thisMonth()
{
    // The leading seven characters of today's day key, the month part that limit marks carry in
    // their keys.
    return TrafficCounter::dayKey(QDateTime::currentDateTime()).left(7);
}

} // namespace

// Firmware check, data limit, device log, reconnect and reboot against the fake router.
class TestMaintenance : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    NotificationRecorder m_recorder;

private slots:
    void initTestCase() { QVERIFY(m_recorder.isRunning()); }
    void init()
    {
        SettingsSandbox::clear();
        m_recorder.clear();
    }

    void updateIsAnnouncedOnce()
    {
        HomeFixture f;
        f.model.setModelName(u"FRITZ!Box 7590"_s);
        f.home.setUpdate(u"8.02"_s);
        // The first check with an update announces it once, naming the version and the model name
        // set above.
        f.await(f.model.checkFirmware());
        QCOMPARE(f.model.updateVersion(), u"8.02"_s);
        QVERIFY(m_recorder.waitForCount(1));
        QCOMPARE(m_recorder.notices()[0].summary, u"FRITZ!OS-Update verfügbar"_s);
        QCOMPARE(m_recorder.notices()[0].body,
                 u"Version 8.02 kann auf der FRITZ!Box 7590 installiert werden."_s);

        // A later model (a new start of the program) sets the version again, silently.
        HomeFixture again;
        again.home.setUpdate(u"8.02"_s);
        again.await(again.model.checkFirmware());
        QCOMPARE(again.model.updateVersion(), u"8.02"_s);

        // A failing check changes nothing; once installed, no update is offered any more.
        again.home.fail(FakeHome::userInterfaceURL, u"GetInfo"_s);
        again.await(again.model.checkFirmware());
        QCOMPARE(again.model.updateVersion(), u"8.02"_s);
        again.home.heal(FakeHome::userInterfaceURL, u"GetInfo"_s);
        again.home.setUpdate({});
        again.await(again.model.checkFirmware());
        // An empty update clears the version, and the pause below confirms that no second notice
        // came.
        QVERIFY(!again.model.updateVersion());
        QTest::qWait(200);
        QCOMPARE(m_recorder.notices().size(), 1);
    }

    // The version is router text: whatever it holds, its once-only mark stays one key.
    void updateMarkStaysOneKey_data()
    {
        QTest::addColumn<QString>("version");
        QTest::newRow("slash") << u"8.02/beta"_s;
        QTest::newRow("leading slash") << u"/8.02"_s;
        QTest::newRow("backslash") << u"8\\02"_s;
        QTest::newRow("encoded slash") << u"8.02%2Fbeta"_s;
    }
    void updateMarkStaysOneKey()
    {
        QFETCH(QString, version);
        // Two separate fixtures stand for two program starts announcing the same version.
        for (int start = 0; start < 2; ++start) {
            HomeFixture f;
            f.home.setUpdate(version);
            f.await(f.model.checkFirmware());
        }
        QVERIFY(m_recorder.waitForCount(1));
        QTest::qWait(200);
        QCOMPARE(m_recorder.notices().size(), 1);
        // The version shows up once in the notice text for every row.
        QCOMPARE(m_recorder.notices()[0].body.count(version), 1);
        const QSettings stored(u"Zorvane"_s, u"Zorvane"_s);
        // QSettings splits a key at a slash into groups; no group and exactly one notified- key
        // without a slash means the version's text went into the key as one piece.
        QCOMPARE(stored.childGroups(), QStringList());
        const QStringList marks = stored.allKeys().filter(u"notified-"_s);
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].count(u'/'), 0);
    }

    void updateWithNoticesOff()
    {
        HomeFixture f;
        f.model.setNotifyUpdate(false);
        f.home.setUpdate(u"8.02"_s);
        f.await(f.model.checkFirmware());
        QCOMPARE(f.model.updateVersion(), u"8.02"_s);
        // The version is still recorded, but with notices switched off no once-only mark is
        // stored.
        QVERIFY(!FritzModel::setting(u"notified-fw-8.02"_s).isValid());
    }

    void limitThresholdsOncePerMonthAndLimit()
    {
        FritzModel model;
        model.setMonthlyLimitGB(100);
        model.setTraffic(usedThisMonth(85e9));
        model.checkVolumeLimit();
        // The second check in a row adds nothing, because the mark for this month, the 80 %
        // threshold and the 100 GB limit is already set.
        model.checkVolumeLimit();
        QVERIFY(m_recorder.waitForCount(1));
        QCOMPARE(m_recorder.notices()[0].body, u"85.0 GB von 100 GB in diesem Monat verbraucht"_s);
        QVERIFY(FritzModel::setting(u"notified-limit-"_s + thisMonth() + u"-80-100"_s).toBool());

        model.setTraffic(usedThisMonth(101e9));
        // At 101 GB only the 100 % notice is new; the 80 % one is already marked.
        model.checkVolumeLimit();
        QVERIFY(m_recorder.waitForCount(2));

        // A new limit announces its thresholds again.
        model.setMonthlyLimitGB(120);
        // 101 GB of 120 GB is about 84 %, which passes 80 % again under the fresh key ending
        // -80-120.
        model.checkVolumeLimit();
        QVERIFY(m_recorder.waitForCount(3));
        QTest::qWait(200);
        QCOMPARE(m_recorder.notices().size(), 3);
        QCOMPARE(m_recorder.notices()[0].summary, u"Datenlimit zu 80 % erreicht"_s);
        QCOMPARE(m_recorder.notices()[1].summary, u"Datenlimit erreicht"_s);
        QCOMPARE(m_recorder.notices()[2].summary, u"Datenlimit zu 80 % erreicht"_s);
    }

    void deviceLogDropsEmptyLines()
    {
        HomeFixture f;
        // The expected list below keeps the line of spaces, so only lines with no characters at
        // all are dropped.
        f.home.setDeviceLog(u"16.12.26 10:00:01 Anmeldung\n\n   \n16.12.26 09:00:00 DSL ist verfügbar\n"_s);
        f.model.loadDeviceLog();
        // busy names the action while the request is running.
        QCOMPARE(f.model.busy(), u"Protokoll"_s);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.deviceLog(), (QStringList{u"16.12.26 10:00:01 Anmeldung"_s, u"   "_s,
                                                   u"16.12.26 09:00:00 DSL ist verfügbar"_s}));

        f.home.fail(FakeHome::deviceInfoURL, u"GetDeviceLog"_s, u"401"_s);
        f.model.loadDeviceLog();
        QVERIFY(f.actionEnds());
        // A failed reload keeps the previous three lines and reports the router's error code.
        QCOMPARE(f.model.deviceLog().size(), 3);
        QCOMPARE(f.model.lastMessage(), u"Protokoll: FRITZ!Box-Fehler 401"_s);
    }

    void reconnectTriesBothConnections_data()
    {
        QTest::addColumn<bool>("pppFails");
        QTest::addColumn<bool>("ipFails");
        QTest::addColumn<int>("ipCalls");
        QTest::addColumn<QString>("message");
        // Reconnect first asks the PPP connection to terminate and tries IP only if that is
        // refused; when both are refused, the message carries the second error, 402.
        QTest::newRow("PPP") << false << false << 0 << u"Verbindung wird neu aufgebaut …"_s;
        QTest::newRow("IP after PPP refused") << true << false << 1 << u"Verbindung wird neu aufgebaut …"_s;
        QTest::newRow("both refused: the second error")
            << true << true << 1 << u"Neu verbinden: FRITZ!Box-Fehler 402"_s;
    }
    void reconnectTriesBothConnections()
    {
        QFETCH(bool, pppFails);
        QFETCH(bool, ipFails);
        QFETCH(int, ipCalls);
        QFETCH(QString, message);
        HomeFixture f;
        if (pppFails)
            f.home.fail(FakeHome::pppURL, u"ForceTermination"_s, u"401"_s);
        if (ipFails)
            f.home.fail(FakeHome::ipURL, u"ForceTermination"_s, u"402"_s);
        // The answer is queued before the action asks for it, so the question is answered yes.
        f.confirmer->enqueue(true);
        f.model.reconnect();
        f.verifyAsked(u"Internetverbindung neu aufbauen?"_s,
                      u"Die Verbindung wird kurz getrennt (laufende Telefonate über das Internet und "
                      u"Downloads brechen ab). Danach gibt es meist eine neue IP-Adresse."_s,
                      u"Neu verbinden"_s);
        QCOMPARE(f.model.busy(), u"Neu verbinden"_s);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.lastMessage(), message);
        QCOMPARE(f.home.calls(FakeHome::ipURL, u"ForceTermination"_s).size(), ipCalls);
    }

    void rebootAsksWithTheModelName_data()
    {
        // Builds rows with a refused flag and the message expected for each outcome.
        HomeFixture::acceptedOrRefused(u"FRITZ!Box startet neu …"_s, u"Neustart: FRITZ!Box-Fehler 501"_s);
    }
    void rebootAsksWithTheModelName()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        HomeFixture f;
        f.model.setModelName(u"FRITZ!Box 6690 Cable"_s);
        if (refused)
            f.home.fail(FakeHome::deviceConfigURL, u"Reboot"_s, u"501"_s);
        f.confirmer->enqueue(true);
        f.model.reboot();
        f.verifyAsked(u"FRITZ!Box 6690 Cable neu starten?"_s,
                      u"Internet, WLAN und Telefonie sind für einige Minuten nicht verfügbar."_s,
                      u"Neu starten"_s);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.lastMessage(), message);
        // Reboot is requested exactly once, whether the router accepts it or refuses it.
        QCOMPARE(f.home.calls(FakeHome::deviceConfigURL, u"Reboot"_s).size(), 1);
    }

    void cancelledQuestionsDoNothing()
    {
        HomeFixture f;
        // One no for each of the two questions below.
        f.confirmer->enqueue(false);
        f.confirmer->enqueue(false);
        f.model.reconnect();
        f.model.reboot();
        QCOMPARE(f.confirmer->questions().size(), 2);
        QVERIFY(!f.model.busy());
        // Gives any stray router call time to arrive before checking that none was made.
        QTest::qWait(100);
        QVERIFY(f.home.calls(FakeHome::pppURL, u"ForceTermination"_s).isEmpty());
        QVERIFY(f.home.calls(FakeHome::deviceConfigURL, u"Reboot"_s).isEmpty());
        QVERIFY(!f.model.lastMessage());
    }
};

// Unlike the contacts and rules tests, this one runs with a full application object.
QTEST_MAIN(TestMaintenance)
#include "TestMaintenance.moc"

/*
 * Drives the model's host polling against a fake home router through HomeFixture, then checks the
 * sorted host list, the stored knownMACs and watchedMACs lists and the notices
 * NotificationRecorder catches. Each test builds a fresh fixture, and init empties the settings
 * sandbox and the recorder so remembered MACs and earlier notices never carry into the next test.
 * Every poll is awaited with f.await before anything is checked. Where no notice or only one is
 * expected, a short wait comes first so a late extra notice would still be counted.
 */
#include "HomeFixture.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"

#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;
using Host = FakeHome::Host;

namespace {

// Sorted so the comparison does not depend on the order in which the model stored the MACs.
QStringList stored(const QString& key)
{
    auto list = FritzModel::setting(key).toStringList();
    list.sort();
    return list;
}

// The MACs in the model's list order, which is how the tests check display order.
QStringList macs(const QList<NetHost>& hosts)
{
    QStringList list;
    for (const auto& host : hosts)
        list << host.mac;
    return list;
}

const Host pc{u"AA:00"_s, u"192.168.178.20"_s, u"pc"_s};
// The fourth field is false, so tv is inactive; it sorts last and is not counted in activeDevices.
const Host tv{u"BB:00"_s, u"192.168.178.21"_s, u"Fernseher"_s, false};
// Phone has no IP and its last flag marks it as a guest, so its notice names the MAC and adds
// "(Gastnetz)".
const Host phone{u"CC:00"_s, {}, u"Handy"_s, true, u"802.11"_s, true};

} // namespace

// The host list from the fake router: order, remembered MACs, notices, watch list and Wake-on-LAN.
class TestHomeNetwork : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    NotificationRecorder m_recorder;

private slots:
    // Without a running recorder every "no notice" check would pass for the wrong reason.
    void initTestCase() { QVERIFY(m_recorder.isRunning()); }
    void init()
    {
        SettingsSandbox::clear();
        m_recorder.clear();
    }

    void firstReadRecordsThenNewcomersAreAnnounced()
    {
        HomeFixture f;
        // The third host has neither MAC nor name: it is shown as "?" and sorts first, but it
        // never enters knownMACs.
        f.home.setHosts({tv, pc, {{}, u"192.168.178.30"_s, {}, true}});
        f.await(f.model.pollHosts());
        QCOMPARE(macs(f.model.hosts()),
                 (QStringList{{}, u"AA:00"_s, u"BB:00"_s})); // "?" < "pc"; inactive last
        QCOMPARE(f.model.hosts().first().name, u"?"_s);
        QCOMPARE(stored(u"knownMACs"_s), (QStringList{u"AA:00"_s, u"BB:00"_s}));

        // Only CC:00 is new after the first read recorded the others, so exactly one notice is
        // expected; the first read gave none.
        f.home.setHosts({tv, pc, phone});
        f.await(f.model.pollHosts());
        QVERIFY(m_recorder.waitForCount(1));
        // Gives a second, unexpected notice time to arrive before the count is checked.
        QTest::qWait(100);
        QCOMPARE(m_recorder.notices().size(), 1);
        QCOMPARE(m_recorder.notices().first().summary, u"Neues Gerät im Heimnetz"_s);
        QCOMPARE(m_recorder.notices().first().body, u"Handy · CC:00 (Gastnetz)"_s);
        QCOMPARE(stored(u"knownMACs"_s), (QStringList{u"AA:00"_s, u"BB:00"_s, u"CC:00"_s}));
        // pc and phone are active; tv is not.
        QCOMPARE(f.model.activeDevices(), 2);
    }

    void newDeviceSettingOffStillRecords()
    {
        HomeFixture f;
        // A non-empty known list means this is not a first read, so BB:00 counts as a newcomer
        // that could be announced.
        FritzModel::setSetting(u"knownMACs"_s, QStringList{u"AA:00"_s});
        f.model.setNotifyNewDevices(false);
        f.home.setHosts({pc, tv});
        f.await(f.model.pollHosts());
        QCOMPARE(stored(u"knownMACs"_s), (QStringList{u"AA:00"_s, u"BB:00"_s}));
        QTest::qWait(200);
        QVERIFY(m_recorder.notices().isEmpty());
    }

    void watchedHostLeavesAndReturns()
    {
        HomeFixture f;
        f.home.setHosts({pc, tv});
        f.await(f.model.pollHosts());
        // After sorting pc comes first, being active and ahead of the inactive tv.
        f.model.toggleWatch(f.model.hosts().first());
        QCOMPARE(f.model.watched(), QSet<QString>{u"AA:00"_s});

        // The same host marked inactive stands for pc leaving the network.
        auto gone = pc;
        gone.active = false;
        f.home.setHosts({gone, tv});
        f.await(f.model.pollHosts());
        QVERIFY(m_recorder.waitForCount(1));
        QCOMPARE(m_recorder.notices()[0].summary, u"👋 pc hat das Netz verlassen"_s);
        QCOMPARE(m_recorder.notices()[0].body, u"192.168.178.20"_s);

        f.home.setHosts({pc, tv});
        f.await(f.model.pollHosts());
        QVERIFY(m_recorder.waitForCount(2));
        QCOMPARE(m_recorder.notices()[1].summary, u"🏠 pc ist im Netz"_s);
        // Same identifier: the arrival replaces the departure.
        QCOMPARE(m_recorder.notices()[1].replacesId, m_recorder.notices()[0].id);
    }

    void failedReadChangesNothing_data()
    {
        QTest::addColumn<QString>("failure");
        // "path" makes the router refuse the host-list-path action; "download" lets that succeed
        // but answers the list download with 404.
        QTest::newRow("UPnP error") << u"path"_s;
        QTest::newRow("download fails") << u"download"_s;
    }
    void failedReadChangesNothing()
    {
        QFETCH(QString, failure);
        HomeFixture f;
        f.home.setHosts({pc});
        f.await(f.model.pollHosts());
        const auto before = f.model.hosts();

        f.home.setHosts({pc, tv, phone});
        if (failure == "path"_L1)
            f.home.fail(FakeHome::hostsURL, u"X_AVM-DE_GetHostListPath"_s);
        else
            f.home.setHostListStatus(404);
        f.await(f.model.pollHosts());
        // Either failure leaves the previous list, the known MACs and the notices untouched.
        QCOMPARE(f.model.hosts(), before);
        QCOMPARE(stored(u"knownMACs"_s), QStringList{u"AA:00"_s});
        QTest::qWait(200);
        QVERIFY(m_recorder.notices().isEmpty());
    }

    void emptyListClearsHostsAndKeepsKnown()
    {
        HomeFixture f;
        f.home.setHosts({pc});
        f.await(f.model.pollHosts());
        // A list with no items empties the host list, while the remembered MACs are kept.
        f.home.setHostListDocument("<List></List>");
        f.await(f.model.pollHosts());
        QVERIFY(f.model.hosts().isEmpty());
        QCOMPARE(stored(u"knownMACs"_s), QStringList{u"AA:00"_s});
    }

    void toggleTwiceRestores()
    {
        HomeFixture f;
        // Watching needs no poll: toggleWatch works on the host value alone.
        const NetHost host{u"AA:00"_s, {}, u"pc"_s, true, {}, false};
        f.model.toggleWatch(host);
        QCOMPARE(stored(u"watchedMACs"_s), QStringList{u"AA:00"_s});
        f.model.toggleWatch(host);
        QVERIFY(f.model.watched().isEmpty());
        // After the second toggle the key is still present, holding an empty list.
        QVERIFY(QSettings(u"Zorvane"_s, u"Zorvane"_s).contains(u"watchedMACs"_s));
        QVERIFY(stored(u"watchedMACs"_s).isEmpty());
    }

    void wakeSendsTheMAC_data()
    {
        HomeFixture::acceptedOrRefused(u"Weckruf an pc gesendet"_s, u"Wake-on-LAN: FRITZ!Box-Fehler 714"_s);
    }
    void wakeSendsTheMAC()
    {
        QFETCH(bool, refused);
        QFETCH(QString, message);
        HomeFixture f;
        if (refused)
            f.home.fail(FakeHome::hostsURL, u"X_AVM-DE_WakeOnLANByMACAddress"_s);
        f.model.wake(NetHost{u"AA:00"_s, u"192.168.178.20"_s, u"pc"_s, false, {}, false});
        // The busy label is already set when wake returns, before the request has finished.
        QCOMPARE(f.model.busy(), u"Wake-on-LAN"_s);
        QVERIFY(f.actionEnds());
        QCOMPARE(f.model.lastMessage(), message);
        // Exactly one wake request reaches the router, carrying the MAC as NewMACAddress.
        const auto calls = f.home.calls(FakeHome::hostsURL, u"X_AVM-DE_WakeOnLANByMACAddress"_s);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls.first().value(u"NewMACAddress"_s), u"AA:00"_s);
    }
};

QTEST_MAIN(TestHomeNetwork)
#include "TestHomeNetwork.moc"

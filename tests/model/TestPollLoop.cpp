/*
 * Runs the model's real poll loop against a local FakeRouter, with FakeInternet supplying WAN
 * values, and checks cycle timing, description reading, restarts, refreshes and teardown.
 * requests() counts the router's recorded requests by path or SOAP action; most tests clear that
 * record, then wait with QTRY macros until counts or model values reach a goal. Timing checks use
 * a lower bound of 5500 ms for three cycles, two 3 s pauses with some slack. init clears settings,
 * builds a fresh FakeInternet and lifts the WAN fault, so values and delays one test sets do not
 * reach the next.
 */
#include "fakerouter/FakeCallMonitor.h"
#include "fakerouter/FakeHome.h"
#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "model/FritzModel.h"
#include "support/ScriptedSecrets.h"
#include "support/SettingsSandbox.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// The poll loop running for real against the fake router: a few 3 s cycles, restarts, refreshes.
class TestPollLoop : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // A store of this process's own, holding no router password: the tests beside this one store
    // theirs in the session's keyring, and a password that comes is used at once.
    ScriptedSecrets m_secrets;
    FakeRouter m_router;
    // Rebuilt in init so values one test sets are gone in the next.
    std::unique_ptr<FakeInternet> m_internet;

    // An action starting with '/' is matched against the request path, anything else against the
    // end of the SOAPAction header, so GetAddonInfos matches a header ending in #GetAddonInfos.
    int requests(const QString& action) const
    {
        const QList<FakeRouter::Request> all = m_router.requests();
        return int(std::ranges::count_if(all, [&](const FakeRouter::Request& request) {
            return action.startsWith(u'/') ? request.path == action
                                           : request.header("soapaction").endsWith('#' + action.toUtf8());
        }));
    }

    std::unique_ptr<FritzModel> startedModel()
    {
        // The host is set before restart, which starts the loop.
        auto model = std::make_unique<FritzModel>();
        model->setHost(u"127.0.0.1"_s);
        model->restart();
        return model;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_secrets.serve());
        QVERIFY(m_router.start());
        m_router.useForClients();
    }

    void init()
    {
        SettingsSandbox::clear();
        m_internet = std::make_unique<FakeInternet>(m_router);
        // Lifts the delay that oldAnswersNeverLand puts on the WAN endpoint.
        m_router.setFault(u"/igdupnp/control/WANCommonIFC1"_s, FakeRouter::Fault::None);
        m_router.clearRequests();
    }

    void cyclesEveryThreeSeconds()
    {
        const auto model = startedModel();
        QTRY_VERIFY(model->reachable() == true);
        QCOMPARE(model->modelName(), u"FRITZ!Box 7590"_s);
        QCOMPARE(model->firmware(), u"154.07.57"_s);
        QCOMPARE(model->wlanCount(), FakeInternet::wlanServices);
        QCOMPARE(model->downRate(), 1000000.0);

        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(requests(u"GetExternalIPAddress"_s) >= 3, 15000);
        // Three polls need two pauses of 3 s; 5500 ms leaves room for timer slack.
        QVERIFY2(clock.elapsed() >= 5500, "the loop does not pause between cycles");
        QCOMPARE(requests(u"/tr64desc.xml"_s), 1); // once per restart
    }

    void deviceDescription_data()
    {
        QTest::addColumn<QByteArray>("description");
        QTest::addColumn<QString>("modelName");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("wlanCount");
        const QByteArray full = FakeInternet::deviceDescription();
        QTest::newRow("full") << full << u"FRITZ!Box 7590"_s << u"154.07.57"_s << FakeInternet::wlanServices;
        // Cut just before the second WLAN service, so only one is counted.
        QTest::newRow("cut off after the first WLAN")
            << full.left(full.indexOf("WLANConfiguration:2")) << u"FRITZ!Box 7590"_s << u"154.07.57"_s << 1;
        // A description without name, firmware or WLAN services keeps the preset name and firmware
        // but sets the count to 0.
        QTest::newRow("no names, no services")
            << QByteArray("<root><device><deviceType>x</deviceType></device></root>") << u"vorher"_s
            << u"1.0"_s << 0;
        // An empty body is served as 404, and then all three preset values stay.
        QTest::newRow("missing") << QByteArray() << u"vorher"_s << u"1.0"_s << 2;
    }
    void deviceDescription()
    {
        QFETCH(QByteArray, description);
        QFETCH(QString, modelName);
        QFETCH(QString, firmware);
        QFETCH(int, wlanCount);
        m_router.onGet(u"/tr64desc.xml"_s, [description](const FakeRouter::Request&) {
            FakeRouter::Response response;
            response.status = description.isEmpty() ? 404 : 200;
            response.body = description;
            return response;
        });
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        // Preset values show which fields a description overwrites and which it leaves.
        model.setModelName(u"vorher"_s);
        model.setFirmware(u"1.0"_s);
        model.setWlanCount(2);
        model.restart();
        QTRY_VERIFY(model.reachable()); // the description is read before the first poll
        QCOMPARE(model.modelName(), modelName);
        QCOMPARE(model.firmware(), firmware);
        QCOMPARE(model.wlanCount(), wlanCount);
    }

    // A router that is away at start: the description is asked for again with each poll, until
    // the router answers, and then no more; the WLANs it names are listed at once.
    void describesTheRouterOnceItAnswers()
    {
        FakeHome home(m_router);
        home.fillWithSamples();
        // The description request is cut off until the fault is lifted below.
        m_router.setFault(u"/tr64desc.xml"_s, FakeRouter::Fault::Reset);
        FritzModel::sampleMode = true; // a password, so the WLANs are loaded
        // Restores sample mode, the description path and the credentials even when a check fails
        // part-way.
        const auto cleanup = qScopeGuard([this] {
            FritzModel::sampleMode = false;
            m_router.setFault(u"/tr64desc.xml"_s, FakeRouter::Fault::None);
            m_router.setCredentials(u"admin"_s, u"secret"_s);
        });
        m_router.setCredentials(u"admin"_s, u"demo"_s);
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        model.setUser(u"admin"_s);
        model.restart();
        // While the description fails, each poll asks for it again.
        QTRY_VERIFY_WITH_TIMEOUT(requests(u"/tr64desc.xml"_s) >= 2, 10000); // asked again
        QCOMPARE(model.firmware(), QString());
        QVERIFY(model.wlans().isEmpty());

        m_router.setFault(u"/tr64desc.xml"_s, FakeRouter::Fault::None);
        QTRY_COMPARE_WITH_TIMEOUT(model.firmware(), u"154.07.57"_s, 10000);
        QCOMPARE(model.modelName(), u"FRITZ!Box 7590"_s);
        QCOMPARE(model.wlanCount(), FakeInternet::wlanServices);
        QTRY_VERIFY(!model.wlans().isEmpty());
        const int asked = requests(u"/tr64desc.xml"_s);
        // Polls are counted by GetAddonInfos; two more polls must pass with no further description
        // request.
        const int polls = requests(u"GetAddonInfos"_s);
        QTRY_VERIFY_WITH_TIMEOUT(requests(u"GetAddonInfos"_s) >= polls + 2, 10000);
        QCOMPARE(requests(u"/tr64desc.xml"_s), asked);
    }

    void restartReplacesTheLoop()
    {
        const auto model = startedModel();
        // Exactly one poll means the first loop is in its pause when restart comes.
        QTRY_VERIFY(requests(u"GetExternalIPAddress"_s) == 1); // the first loop now sleeps
        m_router.clearRequests();
        QElapsedTimer clock;
        clock.start();
        model->restart();
        // Three cycles of the new loop take two pauses; a loop left running would add its own.
        QTRY_VERIFY_WITH_TIMEOUT(requests(u"GetAddonInfos"_s) >= 3, 15000);
        QVERIFY2(clock.elapsed() >= 5500, "the replaced loop still polls");
        // The new loop reads the description once.
        QCOMPARE(requests(u"/tr64desc.xml"_s), 1);
    }

    void oldAnswersNeverLand()
    {
        QList<double> seen;
        const auto model = std::make_unique<FritzModel>();
        connect(model.get(), &FritzModel::internetChanged, this, [&] {
            if (seen.isEmpty() || seen.last() != model->downRate())
                seen << model->downRate();
        });
        model->setHost(u"127.0.0.1"_s);
        // Answers on the WAN endpoint come 1500 ms late, so the first client's answer arrives
        // after the restart below.
        m_router.setFault(u"/igdupnp/control/WANCommonIFC1"_s, FakeRouter::Fault::None, 1500);
        // The model's rate is eight times this value: 1000 gives 8000.0, and the later 2000 gives
        // 16000.0.
        m_internet->setValue(u"NewByteReceiveRate"_s, u"1000"_s);
        model->restart();
        QTRY_VERIFY(requests(u"GetAddonInfos"_s) == 1); // answer on its way back, slowly

        m_internet->setValue(u"NewByteReceiveRate"_s, u"2000"_s);
        model->restart(); // the old client stays until its answer has come
        QTRY_VERIFY_WITH_TIMEOUT(model->downRate() == 16000.0, 8000);
        QTest::qWait(500);
        // 8000.0 is the replaced client's answer, so it must never have reached the model.
        QVERIFY2(!seen.contains(8000.0), "an answer of the replaced client changed the model");
        // Only the new client's rate is recorded.
        QCOMPARE(model->rateHistory().size(), 1);
    }

    void restartClearsTheListedState()
    {
        FritzModel model;
        model.setHost(u"127.0.0.1"_s);
        model.setHosts({NetHost{.mac = u"AA:BB"_s}});
        model.setRecentCalls({CallEntry()});
        model.setTamMessages({TAMMessage()});
        model.setWlans({WLANInfo{.id = 1}});
        model.setSmartDevices({SmartDevice{.ain = u"1"_s}});
        model.setPhones({u"Küche"_s});
        model.setAuthError(u"Anmeldung an der FRITZ!Box fehlgeschlagen"_s);
        model.setOnlineState(false);
        model.setOutages({Outage{QDateTime::currentDateTime(), std::nullopt}});
        model.setLastMessage(u"WLAN: Fehler"_s);
        model.setUpdateVersion(u"8.00"_s);

        // restart empties every list set above and clears the auth error.
        model.restart();
        QVERIFY(model.hosts().isEmpty());
        QVERIFY(model.recentCalls().isEmpty());
        QVERIFY(model.tamMessages().isEmpty());
        QVERIFY(model.wlans().isEmpty());
        QVERIFY(model.smartDevices().isEmpty());
        QVERIFY(model.phones().isEmpty());
        QVERIFY(!model.authError());
        // The rest stays.
        QCOMPARE(model.online(), std::optional(false));
        QCOMPARE(model.outages().size(), 1);
        QCOMPARE(model.lastMessage(), std::optional(u"WLAN: Fehler"_s));
        QCOMPARE(model.updateVersion(), std::optional(u"8.00"_s));
    }

    void refreshPollsAtOnce()
    {
        const auto model = startedModel();
        QTRY_VERIFY(model->reachable() == true); // the loop now sleeps 3 s
        m_router.clearRequests();
        model->refreshNow();
        // The 1500 ms limit is below the 3 s pause, so this poll can only come from refreshNow.
        QTRY_VERIFY_WITH_TIMEOUT(requests(u"GetExternalIPAddress"_s) == 1, 1500);
        // A refresh does not read the description again.
        QCOMPARE(requests(u"/tr64desc.xml"_s), 0);
    }

    void monitorStateFollowsTheCurrentMonitor()
    {
        FakeCallMonitor service;
        QVERIFY(service.listen());
        m_router.setCallMonitorPort(service.port());
        m_router.useForClients();
        const auto model = startedModel();
        QTRY_COMPARE(model->monitorState(), CallMonitor::State::connected());

        QList<CallMonitor::State> states;
        connect(model.get(), &FritzModel::monitorStateChanged, this, [&] {
            if (states.isEmpty() || states.last() != model->monitorState())
                states << model->monitorState();
        });
        model->restart();
        // A second accepted connection shows the new monitor has connected.
        QTRY_COMPARE(service.acceptedCount(), 2);
        QTRY_COMPARE(model->monitorState(), CallMonitor::State::connected());
        // Waits so that a late stopped state from the old monitor would have time to arrive.
        QTest::qWait(500);
        // The old monitor's last word (stopped) does not describe the current one.
        QVERIFY(!states.contains(CallMonitor::State::stopped()));
        QCOMPARE(model->monitorState(), CallMonitor::State::connected());
        // Port 0 and a new useForClients call undo the monitor setup for later tests.
        m_router.setCallMonitorPort(0);
        m_router.useForClients();
    }

    void loopEndsWithTheModel()
    {
        auto model = startedModel();
        QTRY_VERIFY(model->reachable() == true);
        // Destroying the model must end its loop.
        model.reset();
        m_router.clearRequests();
        // 3500 ms is longer than one 3 s pause, so a surviving loop would have polled.
        QTest::qWait(3500);
        QCOMPARE(requests(u"GetAddonInfos"_s), 0);
    }
};

QTEST_MAIN(TestPollLoop)
#include "TestPollLoop.moc"

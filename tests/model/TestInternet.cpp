#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "router/TR064Client.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"

#include <QEventLoop>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
// Paths of the two WAN services that faults are set on: the common interface for rates, limits and
// counters, and the IP connection for status and address.
const QString commonControl = u"/igdupnp/control/WANCommonIFC1"_s;
const QString connectionControl = u"/igdupnp/control/WANIPConn1"_s;

// Opens the sandboxed settings under the names the tests read the model's stored values from.
QSettings settings()
{
    return QSettings(u"Zorvane"_s, u"Zorvane"_s);
}

// An outage that started minutesAgo minutes ago; a closed one ends 30 s after its start, an open
// one has no end. For example, outage(60, false) began an hour ago and ended 59.5 minutes ago.
Outage outage(qint64 minutesAgo, bool open)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(-60 * minutesAgo);
    return {start, open ? std::nullopt : std::optional(start.addSecs(30))};
}

QList<Outage> storedOutages()
{
    // A missing or undecodable stored value counts as an empty list.
    return Outage::decodeList(settings().value(u"outages"_s).toByteArray()).value_or(QList<Outage>{});
}
} // namespace

class TestInternet : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    NotificationRecorder m_recorder;
    FakeRouter m_router;
    std::unique_ptr<FakeInternet> m_internet;
    std::unique_ptr<FritzModel> m_model;

    // One poll as the loop runs it, awaited to its end (an event loop of its own: QTest::qWaitFor
    // naps between rounds, which would make a hundred polls take seconds).
    void poll()
    {
        QEventLoop loop;
        bool done = false;
        // The coroutine starts at once and runs until its first suspension, so it may already be
        // finished when the call returns.
        [](FritzModel& model, bool& done, QEventLoop& loop) -> QCoro::Task<> {
            co_await model.pollInternet();
            done = true;
            loop.quit();
        }(*m_model, done, loop);
        // The loop only runs if the poll is still pending; a quit issued before exec would be
        // lost, and the loop would then sit out the whole timeout.
        if (!done) {
            // The 10 s timer stops a poll that never ends, and the QVERIFY below then fails.
            QTimer::singleShot(10000, &loop, &QEventLoop::quit);
            loop.exec();
        }
        QVERIFY(done);
    }

    // A client without the poll loop: the test's polls are the only ones.
    void useRouterAt(const QString& host)
    {
        // Empty credentials; the deleter hands the client to deleteLater, so dropping the last
        // reference defers its deletion to the event loop.
        m_model->useClient(std::shared_ptr<TR064Client>(new TR064Client(host, QString(), QString()),
                                                        [](TR064Client* client) { client->deleteLater(); }));
    }

    QStringList noticeTitles() const
    {
        // Notice summaries in the order the recorder received them.
        QStringList titles;
        for (const auto& notice : m_recorder.notices())
            titles << notice.summary;
        return titles;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_recorder.isRunning());
        QVERIFY(m_router.start());
        // The one router serves every test; init replaces only its answers and faults.
        m_router.useForClients();
    }

    void init()
    {
        SettingsSandbox::clear();
        m_recorder.clear();
        // A new FakeInternet per test, so values set with setValue never carry into the next test.
        m_internet = std::make_unique<FakeInternet>(m_router); // fresh answers
        // Clears the faults a failure test may have left on either service.
        m_router.setFault(commonControl, FakeRouter::Fault::None);
        m_router.setFault(connectionControl, FakeRouter::Fault::None);
        m_model = std::make_unique<FritzModel>();
        // The fake router listens here; failure() switches to an address where nothing does.
        useRouterAt(u"127.0.0.1"_s);
    }

    // Destroys the model after each test, so the next one starts without any poll state.
    void cleanup() { m_model.reset(); }

    void readsTheGateway()
    {
        poll();
        const FritzModel& m = *m_model;
        QCOMPARE(m.downRate(), 1000000.0); // bytes/s as bit/s
        QCOMPARE(m.upRate(), 200000.0);
        QCOMPARE(m.maxDown(), 250000000.0);
        QCOMPARE(m.maxUp(), 40000000.0);
        QCOMPARE(m.totalRecv(), 987654321000.0);
        QCOMPARE(m.totalSent(), 123456789000.0);
        QCOMPARE(m.accessType(), u"DSL"_s);
        QCOMPARE(m.connectionStatus(), u"Connected"_s);
        QCOMPARE(m.uptime(), qint64(86400));
        QCOMPARE(m.externalIP(), u"203.0.113.7"_s);
        // After a successful poll both reachable and online are known and true.
        QCOMPARE(m.reachable(), std::optional(true));
        QCOMPARE(m.online(), std::optional(true));
        // Every poll appends one sample holding the current rates.
        QCOMPARE(m.rateHistory().size(), 1);
        QCOMPARE(m.rateHistory().first().down, 1000000.0);
        QCOMPARE(m.rateHistory().first().up, 200000.0);
        // The counters went to the traffic counter.
        QCOMPARE(settings().value(u"trafficLast"_s).toList().size(), 2);
        // The first poll only records the state.
        QVERIFY(m.outages().isEmpty());
        QTest::qWait(200);
        QVERIFY(m_recorder.notices().isEmpty());
    }

    void unchangedPollWritesNoSettings()
    {
        poll();
        // Watching starts after the first poll, so a second poll with the same answers must write
        // nothing.
        QSignalSpy writes(&Settings::shared(), &Settings::changed);
        poll();
        QCOMPARE(writes.count(), 0);
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesReceived64"_s, u"987654322000"_s);
        poll();
        QCOMPARE(writes.count(), 2); // the day's volume and the last counters
    }

    // The same text is set for the receive rate and the uptime; rates are shown times 8, so "2500"
    // gives 20000 and "0.5" gives 4. After trimming, only a complete, finite number is accepted.
    void numbers_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<double>("rate");
        QTest::newRow("integer") << std::optional<QString>(u"2500"_s) << 20000.0;
        QTest::newRow("fraction") << std::optional<QString>(u"0.5"_s) << 4.0;
        QTest::newRow("exponent") << std::optional<QString>(u"2.5e3"_s) << 20000.0;
        QTest::newRow("spaces around") << std::optional<QString>(u" 2500\n"_s) << 20000.0;
        // Missing and empty values both give 0.
        QTest::newRow("missing") << std::optional<QString>() << 0.0;
        QTest::newRow("empty") << std::optional<QString>(QString()) << 0.0;
        QTest::newRow("not a number") << std::optional<QString>(u"viel"_s) << 0.0;
        QTest::newRow("trailing garbage") << std::optional<QString>(u"12kB"_s) << 0.0;
        QTest::newRow("not finite") << std::optional<QString>(u"inf"_s) << 0.0;
        QTest::newRow("nan") << std::optional<QString>(u"nan"_s) << 0.0;
        QTest::newRow("beyond a double") << std::optional<QString>(u"1e400"_s) << 0.0;
        // Digits from another script are rejected too.
        QTest::newRow("other digits") << std::optional<QString>(u"\u0662\u0665"_s) << 0.0;
    }
    void numbers()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(double, rate);
        m_internet->setValue(u"NewByteReceiveRate"_s, text);
        m_internet->setValue(u"NewUptime"_s, text);
        poll();
        QCOMPARE(m_model->downRate(), rate);
        QCOMPARE(m_model->rateHistory().last().down, rate);
        // An unparsable value alone does not make the router unreachable.
        QCOMPARE(m_model->reachable(), std::optional(true));
        // The uptime is a whole number or 0.
        QCOMPARE(m_model->uptime(), text && text->trimmed() == u"2500"_s ? qint64(2500) : qint64(0));
    }

    // Line limits and the access type keep the previous poll's values when an answer is missing or
    // unparsable.
    void missingLineValuesKeepTheLastOnes()
    {
        poll();
        m_internet->setValue(u"NewX_AVM_DE_Layer1DownstreamMaxBitRate64"_s, {});
        m_internet->setValue(u"NewX_AVM_DE_Layer1UpstreamMaxBitRate64"_s, u"kaputt"_s);
        m_internet->setValue(u"NewX_AVM_DE_WANAccessType"_s, {});
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesReceived64"_s, {});
        m_internet->setValue(u"NewExternalIPAddress"_s, {});
        poll();
        // "kaputt" for the upstream limit also keeps the earlier 40000000.
        QCOMPARE(m_model->maxDown(), 250000000.0);
        QCOMPARE(m_model->maxUp(), 40000000.0);
        QCOMPARE(m_model->accessType(), u"DSL"_s);
        // Counters and the address are read anew each time.
        QCOMPARE(m_model->totalRecv(), 0.0);
        QCOMPARE(m_model->externalIP(), QString());
    }

    void failure_data()
    {
        QTest::addColumn<QString>("failingControl");
        // A failing connection service still leaves a sample from the gateway answers; a failing
        // gateway or an unreachable router adds none.
        QTest::addColumn<bool>("sampleAdded");
        QTest::newRow("internet gateway") << commonControl << false;
        QTest::newRow("connection status") << connectionControl << true;
        QTest::newRow("router gone") << QString() << false;
    }
    void failure()
    {
        QFETCH(QString, failingControl);
        QFETCH(bool, sampleAdded);
        poll();
        m_internet->setLinkUp(false); // never seen: the poll fails before
        if (failingControl.isEmpty()) {
            useRouterAt(u"127.0.0.2"_s); // nothing listens there
        } else {
            // Reset makes the router break off requests to that service.
            m_router.setFault(failingControl, FakeRouter::Fault::Reset);
        }
        const qsizetype samples = m_model->rateHistory().size();
        poll();
        // The rates drop to 0 and the router counts as unreachable, while online keeps the first
        // poll's value and no outage is opened: a failed poll is not an outage.
        QCOMPARE(m_model->reachable(), std::optional(false));
        QCOMPARE(m_model->downRate(), 0.0);
        QCOMPARE(m_model->upRate(), 0.0);
        QCOMPARE(m_model->online(), std::optional(true));
        QVERIFY(m_model->outages().isEmpty());
        QCOMPARE(m_model->rateHistory().size(), samples + (sampleAdded ? 1 : 0));
    }

    void externalAddressFailureCountsAsFailure()
    {
        // A SOAP fault for the external address alone makes the whole poll count as failed.
        m_router.onSoap(connectionControl, u"GetExternalIPAddress"_s,
                        FakeRouter::SoapAnswer::fault(u"501"_s));
        poll();
        QCOMPARE(m_model->reachable(), std::optional(false));
        // online has no value: the only poll failed, so the state stays unknown, although the
        // status was read.
        QVERIFY(!m_model->online());
        QCOMPARE(m_model->connectionStatus(), u"Connected"_s);
    }

    void crossedAnswersBookTrafficOnce()
    {
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesReceived64"_s, u"1000"_s);
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesSent64"_s, u"100"_s);
        poll(); // only records the counters

        // A refresh during a cycle, whose older answer comes back last.
        int done = 0;
        // Starts a poll without awaiting it; done counts the polls that have finished.
        const auto startPoll = [&] {
            [](FritzModel& model, int& done) -> QCoro::Task<> {
                co_await model.pollInternet();
                ++done;
            }(*m_model, done);
        };
        // Cleared so the count below sees only the first poll's request.
        m_router.clearRequests();
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesReceived64"_s, u"2000"_s);
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesSent64"_s, u"200"_s);
        // Holds back the gateway's answers to the first poll, so, as the comment above says, its
        // older answer comes back last.
        m_router.setFault(commonControl, FakeRouter::Fault::None, 1000);
        startPoll();
        // The new values are set only after the first poll's request has reached the router.
        QTRY_COMPARE(m_router.requests().size(), 1);
        m_router.setFault(commonControl, FakeRouter::Fault::None);
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesReceived64"_s, u"3000"_s);
        m_internet->setValue(u"NewX_AVM_DE_TotalBytesSent64"_s, u"300"_s);
        startPoll();
        QTRY_COMPARE_WITH_TIMEOUT(done, 2, 10000);

        // Counters went from 1000/100 to 3000/300, so today gets 2000 and 200 once; the late
        // 2000/200 answer added nothing more, and the newest counters were kept.
        QCOMPARE(m_model->traffic().day(0), TrafficCounter::Volumes(2000, 200));
        QCOMPARE(settings().value(u"trafficLast"_s).toStringList(), (QStringList{u"3000"_s, u"300"_s}));
    }

    void historyKeepsTheNewest100()
    {
        // 101 polls with rates 0 to 100; the oldest sample, n = 0, falls out, leaving n = 1 (8.0)
        // first and n = 100 (800.0) last.
        for (int n = 0; n < 101; ++n) {
            m_internet->setValue(u"NewByteReceiveRate"_s, QString::number(n));
            poll();
        }
        QCOMPARE(m_model->rateHistory().size(), 100);
        QCOMPARE(m_model->rateHistory().first().down, 8.0);  // n = 1
        QCOMPARE(m_model->rateHistory().last().down, 800.0); // n = 100
    }

    void linkDownAndUp()
    {
        // The first poll records the link as up without any notice.
        poll();
        m_internet->setLinkUp(false);
        poll();
        QCOMPARE(m_model->online(), std::optional(false));
        QCOMPARE(m_model->connectionStatus(), u"Disconnected"_s);
        // The drop opens one outage without an end, and the stored copy matches it.
        QCOMPARE(m_model->outages().size(), 1);
        QVERIFY(!m_model->outages().first().end);
        QCOMPARE(storedOutages(), m_model->outages());
        QVERIFY(m_recorder.waitForCount(1));
        QCOMPARE(m_recorder.notices().first().summary, u"Internetverbindung getrennt"_s);
        QCOMPARE(m_recorder.notices().first().body, u"FRITZ!Box"_s);

        poll(); // still down: nothing new
        m_internet->setLinkUp(true);
        poll();
        QCOMPARE(m_model->online(), std::optional(true));
        QCOMPARE(m_model->outages().size(), 1);
        // Coming back closes that same outage instead of adding one.
        QVERIFY(m_model->outages().first().end);
        QCOMPARE(storedOutages(), m_model->outages());
        QVERIFY(m_recorder.waitForCount(2));
        QTest::qWait(200);
        QCOMPARE(m_recorder.notices().size(), 2);
        const auto back = m_recorder.notices().at(1);
        QCOMPARE(back.summary, u"Internet wieder verbunden"_s);
        QCOMPARE(back.body, u"Externe IP: 203.0.113.7"_s);
        QCOMPARE(back.replacesId, m_recorder.notices().first().id); // both are "internet"
    }

    void setOnline_data()
    {
        // before -1 means setOnlineState is never called, so the earlier state is unknown;
        // openStored says whether the seeded outage is open; outages is the count afterwards, and
        // firstOpen whether the newest is open.
        QTest::addColumn<int>("before"); // -1 unknown
        QTest::addColumn<bool>("on");
        QTest::addColumn<bool>("notifyInternet");
        QTest::addColumn<bool>("openStored");
        QTest::addColumn<int>("outages");
        QTest::addColumn<bool>("firstOpen");
        QTest::addColumn<QString>("notice");

        const QString lost = u"Internetverbindung getrennt"_s;
        const QString back = u"Internet wieder verbunden"_s;
        // From an unknown state neither value adds, closes or announces anything.
        QTest::newRow("unknown, offline: only recorded")
            << -1 << false << true << false << 1 << false << QString();
        QTest::newRow("unknown, online: only recorded")
            << -1 << true << true << true << 1 << true << QString();
        QTest::newRow("online stays") << 1 << true << true << false << 1 << false << QString();
        // A drop puts a new open outage in front and announces it.
        QTest::newRow("online drops") << 1 << false << true << false << 2 << true << lost;
        QTest::newRow("offline stays") << 0 << false << true << true << 1 << true << QString();
        QTest::newRow("back, open outage closed") << 0 << true << true << true << 1 << false << back;
        // Coming back is announced even when no outage is open.
        QTest::newRow("back, nothing open") << 0 << true << true << false << 1 << false << back;
        // With internet notices off, a drop is still recorded.
        QTest::newRow("drop without notices") << 1 << false << false << false << 2 << true << QString();
    }
    void setOnline()
    {
        QFETCH(int, before);
        QFETCH(bool, on);
        QFETCH(bool, notifyInternet);
        QFETCH(bool, openStored);
        QFETCH(int, outages);
        QFETCH(bool, firstOpen);
        QFETCH(QString, notice);
        m_model->setNotifyInternet(notifyInternet);
        // One outage from an hour ago, open or closed as the row says.
        m_model->setOutages({outage(60, openStored)});
        if (before >= 0)
            m_model->setOnlineState(before == 1);

        m_model->setOnline(on);
        QCOMPARE(m_model->online(), std::optional(on));
        QCOMPARE(m_model->outages().size(), outages);
        QCOMPARE(!m_model->outages().first().end, firstOpen);
        // The stored list is compared only in rows where an outage was added.
        if (outages == 2)
            QCOMPARE(storedOutages(), m_model->outages());
        QTest::qWait(200);
        QCOMPARE(noticeTitles(), notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    void closesOnlyTheNewestOpenOutage()
    {
        // Newest first: 10, 20 and 30 minutes ago; only the newest open one (index 0) is closed,
        // and the older open one stays open.
        m_model->setOutages({outage(10, true), outage(20, false), outage(30, true)});
        m_model->setOnlineState(false);
        m_model->setOnline(true);
        QVERIFY(m_model->outages().at(0).end);
        QVERIFY(!m_model->outages().at(2).end);
    }

    void atMost100Outages()
    {
        QList<Outage> full;
        // 100 closed outages, newest first, fill the list.
        for (int n = 0; n < 100; ++n)
            full << outage(10 + n, false);
        m_model->setOutages(full);
        m_model->setOnlineState(true);
        m_model->setOnline(false);
        QCOMPARE(m_model->outages().size(), 100);
        QVERIFY(!m_model->outages().first().end);
        // The new open outage goes in front and the oldest, full.at(99), is dropped, so the list
        // stays at 100.
        QCOMPARE(m_model->outages().at(1), full.at(0));
        QCOMPARE(m_model->outages().last(), full.at(98));
        QCOMPARE(storedOutages(), m_model->outages());
    }

    void clearOutagesKeepsOpenOnes()
    {
        const QList<Outage> list{outage(10, true), outage(20, false), outage(30, true), outage(40, false)};
        m_model->setOutages(list);
        // Removes closed outages, keeps open ones in their order and stores the result.
        m_model->clearOutages();
        const QList<Outage> open{list.at(0), list.at(2)};
        QCOMPARE(m_model->outages(), open);
        QCOMPARE(storedOutages(), open);
    }
};

QTEST_MAIN(TestInternet)
#include "TestInternet.moc"

/*
 * Qt Test suite for the overview tab. Each test sets FritzModel state, shows the tab through
 * TabWindow, and checks which optional parts are visible, the texts and tones of the status and
 * rows, that router text stays plain and within the width, and that no paints or charts happen
 * without cause. One test drives the model against a fake router over TR-064 from link up to
 * reset. A fresh model is made in init for each test and destroyed in cleanup.
 */
#include "devmodes/SampleData.h"
#include "fakerouter/FakeInternet.h"
#include "fakerouter/FakeRouter.h"
#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "router/TR064Client.h"
#include "support/DrawnChart.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/TabWindow.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/Look.h"
#include "ui/look/RelativeDate.h"
#include "ui/tabs/OverviewTab.h"
#include "ui/traffic/LiveChart.h"
#include "ui/traffic/LiveTrafficView.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/traffic/TrafficSection.h"
#include "ui/traffic/VolumesView.h"
#include "ui/traffic/WeekTrafficView.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/StatusDot.h"
#include "ui/widgets/Text.h"

#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

// Lets Look::Tone be carried in QTest data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(Look::Tone)

namespace {

// The blocks and rows that can come and go.
const QStringList optionalParts{u"unreachable"_s, u"status"_s,         u"onlineSince"_s, u"externalIP"_s,
                                u"access"_s,      u"trafficSection"_s, u"glance"_s,      u"activeDevices"_s,
                                u"tam"_s,         u"lastOutage"_s};

// Maps the data column to the model's unknown/false/true: −1 gives nullopt (no poll yet), 0 false,
// anything else true.
std::optional<bool> tristate(int value)
{
    return value < 0 ? std::nullopt : std::optional(value != 0);
}

// `count` hosts whose first `active` are active, with MACs told apart by a hex index. For hosts(3,
// 1) the row reads "1 von 3".
QList<NetHost> hosts(int count, int active)
{
    QList<NetHost> result;
    for (int i = 0; i < count; ++i)
        result.append(
            {.mac = QString::asprintf("02:00:00:00:00:%02X", i), .name = u"Gerät"_s, .active = i < active});
    return result;
}

// Always holds one old message (index 99) besides the `fresh` new ones, so the tam row counts only
// the new ones.
QList<TAMMessage> messages(int fresh)
{
    QList<TAMMessage> result{{.index = 99, .isNew = false}};
    for (int i = 0; i < fresh; ++i)
        result.append({.index = i, .isNew = true});
    return result;
}

// The tab as the menu shows it, and what of it is on screen.
struct Shown : TabWindow<OverviewTab>
{
    using TabWindow::TabWindow;

    // Checks each part's visibility relative to the tab. A name that is not found stops the test
    // run at once instead of being left out of the list.
    QStringList visibleParts() const
    {
        QStringList parts;
        for (const QString& name : optionalParts) {
            auto* part = view->findChild<QWidget*>(name);
            if (!part)
                qFatal("no part %s", qPrintable(name));
            if (part->isVisibleTo(view))
                parts << name;
        }
        return parts;
    }
    // Reads the value text of the Row with that object name.
    QString value(const QString& row) const { return view->findChild<Row*>(row)->valueText()->text(); }
};

} // namespace

class TestOverviewTab : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;
    // Held by pointer so that init can make a fresh model for every test and cleanup can destroy
    // it before the next one.
    std::unique_ptr<FritzModel> m_model;

private slots:
    void initTestCase() { Look::setUpApplication(); }

    void init()
    {
        SettingsSandbox::clear();
        m_model = std::make_unique<FritzModel>();
    }
    void cleanup() { m_model.reset(); }

    void showsWhatTheModelHolds_data()
    {
        QTest::addColumn<int>("reachable");
        QTest::addColumn<int>("online");
        QTest::addColumn<QString>("status");
        QTest::addColumn<qint64>("uptime");
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("access");
        QTest::addColumn<int>("hostCount");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("newMessages");
        QTest::addColumn<bool>("outage");
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<QString>("statusText");
        QTest::addColumn<Look::Tone>("dot");

        const QStringList internetRows{u"status"_s, u"onlineSince"_s, u"externalIP"_s, u"access"_s,
                                       u"trafficSection"_s};
        // Before the first poll only the status and traffic section show, with "…" and a gray dot.
        QTest::newRow("before the first poll")
            << -1 << -1 << QString() << qint64(0) << QString() << QString() << 0 << 0 << 0 << false
            << QStringList{u"status"_s, u"trafficSection"_s} << u"…"_s << Look::Tone::Gray;
        QTest::newRow("connected") << 1 << 1 << u"Connected"_s << qint64(277200) << u"203.0.113.42"_s
                                   << u"Fiber"_s << 0 << 0 << 0 << false << internetRows << u"Verbunden"_s
                                   << Look::Tone::Green;
        // Offline with no status word gives empty status text and a red dot. The access row still
        // shows because the access type is known, while online-since and external IP do not.
        QTest::newRow("offline without a status word")
            << 1 << 0 << QString() << qint64(0) << QString() << u"DSL"_s << 0 << 0 << 0 << false
            << QStringList{u"status"_s, u"access"_s, u"trafficSection"_s} << QString() << Look::Tone::Red;
        QTest::newRow("offline with the router's word")
            << 1 << 0 << u"Disconnected"_s << qint64(0) << QString() << QString() << 0 << 0 << 0 << false
            << QStringList{u"status"_s, u"trafficSection"_s} << u"Disconnected"_s << Look::Tone::Red;
        // An unreachable router hides the internet rows and the traffic section, but the glance
        // with devices and the last outage stays.
        QTest::newRow("unreachable keeps the glance")
            << 0 << 1 << u"Connected"_s << qint64(500) << u"203.0.113.42"_s << u"Fiber"_s << 3 << 1 << 0
            << true << QStringList{u"unreachable"_s, u"glance"_s, u"activeDevices"_s, u"lastOutage"_s}
            << u"Verbunden"_s << Look::Tone::Green;
        QTest::newRow("hosts, none active")
            << 1 << 1 << u"Connected"_s << qint64(0) << QString() << QString() << 12 << 0 << 0 << false
            << QStringList{u"status"_s, u"trafficSection"_s, u"glance"_s, u"activeDevices"_s}
            << u"Verbunden"_s << Look::Tone::Green;
        // An outage alone does not open the glance; new messages do, and then the last outage
        // shows in it as well.
        QTest::newRow("an outage alone")
            << 1 << 1 << u"Connected"_s << qint64(0) << QString() << QString() << 0 << 0 << 0 << true
            << QStringList{u"status"_s, u"trafficSection"_s} << u"Verbunden"_s << Look::Tone::Green;
        QTest::newRow("new messages and an outage")
            << 1 << 1 << u"Connected"_s << qint64(0) << QString() << QString() << 0 << 0 << 2 << true
            << QStringList{u"status"_s, u"trafficSection"_s, u"glance"_s, u"tam"_s, u"lastOutage"_s}
            << u"Verbunden"_s << Look::Tone::Green;
    }
    void showsWhatTheModelHolds()
    {
        QFETCH(int, reachable);
        QFETCH(int, online);
        QFETCH(QString, status);
        QFETCH(qint64, uptime);
        QFETCH(QString, ip);
        QFETCH(QString, access);
        QFETCH(int, hostCount);
        QFETCH(int, active);
        QFETCH(int, newMessages);
        QFETCH(bool, outage);
        QFETCH(QStringList, parts);
        QFETCH(QString, statusText);
        QFETCH(Look::Tone, dot);

        FritzModel& m = *m_model;
        m.setReachable(tristate(reachable));
        m.setOnlineState(tristate(online));
        m.setConnectionStatus(status);
        m.setUptime(uptime);
        m.setExternalIP(ip);
        m.setAccessType(access);
        // Rates are in bit/s: 1e9 and 5e8 read as "1000.0 Mbit/s / 500.0 Mbit/s" in the access
        // row.
        m.setMaxDown(1e9);
        m.setMaxUp(5e8);
        m.setHosts(hosts(hostCount, active));
        m.setTamMessages(messages(newMessages));
        // A running outage counts by its start.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-3 * 86400);
        // The first outage has no end and started three days ago; an older, finished one ends at
        // that start. The row reads "vor 3 Tagen".
        m.setOutages(outage ? QList<Outage>{{.start = start}, {.start = start.addDays(-9), .end = start}}
                            : QList<Outage>{});
        Shown shown(m);

        QCOMPARE(shown.visibleParts(), parts);
        QCOMPARE(shown.view->findChild<Text*>(u"statusText"_s)->text(), statusText);
        QCOMPARE(shown.view->findChild<StatusDot*>(u"statusDot"_s)->tone(), dot);
        if (parts.contains(u"unreachable"_s))
            QCOMPARE(shown.view->findChild<Text*>(u"unreachableText"_s)->text(),
                     u"FRITZ!Box nicht erreichbar (fritz.box)"_s);
        if (parts.contains(u"onlineSince"_s))
            QCOMPARE(shown.value(u"onlineSince"_s), Fmt::duration(uptime));
        if (parts.contains(u"externalIP"_s))
            QCOMPARE(shown.value(u"externalIP"_s), ip);
        if (parts.contains(u"access"_s))
            QCOMPARE(shown.value(u"access"_s), access + u" · 1000.0 Mbit/s / 500.0 Mbit/s"_s);
        if (parts.contains(u"activeDevices"_s))
            QCOMPARE(shown.value(u"activeDevices"_s), u"%1 von %2"_s.arg(active).arg(hostCount));
        if (parts.contains(u"tam"_s))
            QCOMPARE(shown.value(u"tam"_s), u"%1 neu"_s.arg(newMessages));
        if (parts.contains(u"lastOutage"_s))
            QCOMPARE(shown.value(u"lastOutage"_s), u"vor 3 Tagen"_s);
    }

    void externalAddressCanBeSelected()
    {
        m_model->setExternalIP(u"203.0.113.42"_s);
        Shown shown(*m_model);
        // The external IP can be selected with the mouse and is plain text, so it can be copied.
        Text* ip = shown.view->findChild<Row*>(u"externalIP"_s)->valueText();
        QVERIFY(ip->textInteractionFlags() & Qt::TextSelectableByMouse);
        QCOMPARE(ip->textFormat(), Qt::PlainText);
        // The tam row's value tone is red here, with no messages set at all.
        QCOMPARE(shown.view->findChild<Row*>(u"tam"_s)->valueText()->tone(), Look::Tone::Red);
    }

    void longRouterTextEndsWithinTheTab()
    {
        // An address of 40 groups and 500-character texts, none of them breakable by the router's
        // own format.
        const QString ip = QStringList(40, u"2001:db8"_s).join(u':');
        m_model->setReachable(true);
        m_model->setOnlineState(false);
        m_model->setConnectionStatus(QString(500, u'x'));
        m_model->setExternalIP(ip);
        m_model->setAccessType(QString(500, u'A'));
        Shown shown(*m_model);
        // The address is kept whole in the label and not shortened; any shortening is left to
        // painting.
        QCOMPARE(shown.value(u"externalIP"_s), ip); // whole, to select and copy
        QCOMPARE(partsBeyondTheWidth(&shown.window), QStringList());
        // The window keeps its width, so long text did not widen the tab.
        QCOMPARE(shown.window.width(), 342);
        ViewShots::save(&shown.window, u"overview-long-texts"_s, 1);
    }

    void routerTextStaysPlain()
    {
        m_model->setReachable(false);
        // Markup in router text must show as written and never be rendered.
        m_model->setHost(u"<b>box</b>"_s);
        m_model->setOnlineState(false);
        m_model->setConnectionStatus(u"<i>x</i>"_s);
        Shown shown(*m_model);
        // Every label in the tab uses plain text, not only the ones checked by name.
        for (const QLabel* label : shown.view->findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(shown.view->findChild<Text*>(u"unreachableText"_s)->text(),
                 u"FRITZ!Box nicht erreichbar (<b>box</b>)"_s);
        // The host is a setting: a change shows at once.
        m_model->setHost(u"192.168.178.1"_s);
        QTRY_COMPARE(shown.view->findChild<Text*>(u"unreachableText"_s)->text(),
                     u"FRITZ!Box nicht erreichbar (192.168.178.1)"_s);
    }

    void aTrayNeverOpenedMakesNoCharts()
    {
        SampleData::fill(*m_model);
        // The tab is built but never shown. Polls then create neither chart views nor a live view.
        OverviewTab tab(*m_model);
        for (int poll = 0; poll < 3; ++poll) {
            emit m_model->historyChanged();
            emit m_model->internetChanged();
            QCoreApplication::processEvents();
        }
        QVERIFY(tab.findChildren<QChartView*>().isEmpty());
        QVERIFY(!tab.findChild<TrafficSection*>()->liveView());
    }

    void anUnreachableRouterMakesNoCharts()
    {
        m_model->setReachable(false);
        Shown shown(*m_model);
        QVERIFY(shown.view->findChildren<QChartView*>().isEmpty());
        m_model->setReachable(true);
        // Becoming reachable creates the one chart of the picked traffic view.
        QTRY_COMPARE(shown.view->findChildren<QChartView*>().size(), 1);
    }

    void anUnchangedPollPaintsNothing()
    {
        SampleData::fill(*m_model);
        Shown shown(*m_model);
        // Lets the first paints finish before counting starts.
        QTest::qWait(50);
        PaintCounter paints(&shown.window);
        FritzModel& m = *m_model;
        // Copies of the same history and traffic are set back into the model, with the change
        // signals emitted, as an unchanged poll would do.
        m.setRateHistory(QList<RateSample>(m.rateHistory()));
        m.setTraffic(TrafficCounter(m.traffic()));
        emit m.internetChanged();
        emit m.hostsChanged();
        emit m.tamChanged();
        emit m.outagesChanged();
        QTest::qWait(50);
        QCOMPARE(paints.paints(), 0);
        // The counter does see a poll that changes something.
        m.setExternalIP(u"203.0.113.43"_s);
        // Shows that the counter does see paints, so the zero above means something.
        QTRY_VERIFY(paints.paints() > 0);
    }

    // The tab on a model that polls the fake router: the link comes up, then the router is gone.
    void followsTheRouter()
    {
        // A local fake router with fake internet traffic; the client talks to it on 127.0.0.1.
        FakeRouter router;
        QVERIFY(router.start());
        router.useForClients();
        FakeInternet internet(router);
        FritzModel& m = *m_model;
        m.setHost(u"127.0.0.1"_s);
        // The deleter uses deleteLater, so the client is destroyed from the event loop rather than
        // during a call.
        m.useClient(std::shared_ptr<TR064Client>(new TR064Client(u"127.0.0.1"_s, QString(), QString()),
                                                 [](TR064Client* client) { client->deleteLater(); }));
        Shown shown(m);
        QCoro::waitFor(m.pollInternet());
        QTRY_COMPARE(shown.view->findChild<Text*>(u"statusText"_s)->text(), u"Verbunden"_s);
        QCOMPARE(shown.value(u"externalIP"_s), u"203.0.113.7"_s);
        QCOMPARE(shown.value(u"access"_s), u"DSL · 250.0 Mbit/s / 40.0 Mbit/s"_s);
        auto* live = shown.view->findChild<LiveTrafficView*>();
        // After the first poll the live chart has one download sample and says it is still
        // collecting.
        QCOMPARE(DrawnChart(live->chart()).line(u"Download"_s)->count(), 1);
        QVERIFY(live->findChild<Text*>(u"collecting"_s)->isVisible());

        QCoro::waitFor(m.pollInternet());
        // A second sample hides the collecting note.
        QTRY_COMPARE(DrawnChart(live->chart()).line(u"Download"_s)->count(), 2);
        QVERIFY(!live->findChild<Text*>(u"collecting"_s)->isVisible());

        // A reset on the WAN counter service makes the next poll find the router gone, so only the
        // unreachable part shows.
        router.setFault(u"/igdupnp/control/WANCommonIFC1"_s, FakeRouter::Fault::Reset);
        QCoro::waitFor(m.pollInternet());
        QTRY_VERIFY(shown.visibleParts().contains(u"unreachable"_s));
        QCOMPARE(shown.visibleParts(), QStringList{u"unreachable"_s});
        QCOMPARE(shown.view->findChild<Text*>(u"unreachableText"_s)->text(),
                 u"FRITZ!Box nicht erreichbar (127.0.0.1)"_s);
    }

    void pictures()
    {
        // Runs with sample data and with an empty traffic counter, for each of the three traffic
        // views, in light and dark.
        for (bool sample : {true, false}) {
            FritzModel model;
            if (sample)
                SampleData::fill(model);
            else
                model.setTraffic(TrafficCounter::withSampleDays({}));
            for (int tab = 0; tab < 3; ++tab) {
                // The picked traffic view is read from the setting when the tab is built, so it is
                // set before each Shown.
                Settings::shared().setValue(TrafficRules::tabKey, tab);
                for (int appearance : {1, 2}) {
                    Shown shown(model);
                    ViewShots::save(
                        &shown.window,
                        u"overview-%1-%2-%3"_s.arg(tab).arg(sample ? u"sample"_s : u"empty"_s,
                                                            appearance == 1 ? u"light"_s : u"dark"_s),
                        appearance);
                    // The picked traffic view shows, and nothing reaches past the tab.
                    const auto* traffic = shown.view->findChild<TrafficSection*>();
                    // Index 0 is the live view, 1 the week view and 2 the volumes view, matching
                    // the tab setting.
                    const QWidget* picked[] = {traffic->liveView(), traffic->weekView(),
                                               traffic->volumesView()};
                    QVERIFY(picked[tab] && picked[tab]->isVisible());
                    QCOMPARE(partsBeyondTheWidth(&shown.window), QStringList());
                }
            }
        }
        FritzModel unreachable;
        unreachable.setReachable(false);
        SampleData::fill(unreachable);
        // Set again after filling, so the model is unreachable when shown whatever the fill set.
        unreachable.setReachable(false);
        for (int appearance : {1, 2}) {
            Shown shown(unreachable);
            ViewShots::save(&shown.window,
                            u"overview-unreachable-%1"_s.arg(appearance == 1 ? u"light"_s : u"dark"_s),
                            appearance);
            // Unreachable comes first, no charts are made, and nothing reaches past the width.
            QCOMPARE(shown.visibleParts().value(0), u"unreachable"_s);
            QVERIFY(shown.view->findChildren<QChartView*>().isEmpty());
            QCOMPARE(partsBeyondTheWidth(&shown.window), QStringList());
        }
    }
};

QTEST_MAIN(TestOverviewTab)
#include "TestOverviewTab.moc"

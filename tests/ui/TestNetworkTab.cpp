/*
 * Qt Test suite for the network tab. Each test fills a FritzModel with hosts and WLANs, shows a
 * NetworkTab at a fixed width through Shown, and checks the rows, the host filter, accessible
 * names, row buttons and context menus. Tests that need a router use HomeFixture, whose fake home
 * records the calls it gets and whose confirmer answers the questions asked. The helpers find
 * widgets by object name ("hosts", "search", "devices", "wlan0", …), so those names are part of
 * what is tested. Look::setUpApplication runs once, and settings are cleared before every test.
 */
#include "devmodes/SampleData.h"
#include "model/FritzModel.h"
#include "model/HomeFixture.h"
#include "model/Settings.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "ui/look/Look.h"
#include "ui/tabs/HostFilter.h"
#include "ui/tabs/HostListModel.h"
#include "ui/tabs/HostRow.h"
#include "ui/tabs/NetworkTab.h"
#include "ui/tabs/WLANRow.h"
#include "ui/widgets/ElidedText.h"
#include "ui/widgets/RowList.h"
#include "ui/widgets/Section2.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ToggleSwitch.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Builds a NetHost from designated initializers. The default interface "Ethernet" is the one
// hostRow's data maps to the cable symbol and to a possible wake button.
NetHost host(const QString& name, const QString& ip, const QString& mac, bool active,
             const QString& iface = u"Ethernet"_s, bool guest = false)
{
    return {.mac = mac, .ip = ip, .name = name, .active = active, .iface = iface, .guest = guest};
}

QList<NetHost> manyHosts(int count)
{
    QList<NetHost> list;
    // Names are zero-padded to four digits, so a search for "Gerät 01" matches exactly the 100
    // hosts 0100 to 0199.
    for (int i = 0; i < count; ++i)
        list.append(host(u"Gerät %1"_s.arg(i, 4, 10, QChar(u'0')), u"10.0.%1.%2"_s.arg(i / 250).arg(i % 250),
                         QString::asprintf("02:00:00:00:%02x:%02x", i / 256, i % 256), true));
    return list;
}

// Remembers which host the pointer rests on, as the list tells its delegate.
class HoverProbe : public HostRow
{
public:
    // Keeps references to the tab's source model and filter, so both must outlive the probe.
    HoverProbe(FritzModel& model, const HostListModel& hosts, const HostFilter& filter)
        : HostRow(model, hosts, filter), m_hosts(hosts), m_filter(filter)
    {}
    // Runs for each row the list paints. A row painted with the mouse-over state gives its host's
    // name, and the rest of the painting stays HostRow's.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The index comes from the filter proxy, so it is mapped back to the source row before the
        // host is read.
        if (option.state.testFlag(QStyle::State_MouseOver))
            hovered = m_hosts.at(m_filter.mapToSource(index).row()).host.name;
        HostRow::paint(painter, option, index);
    }
    // Mutable because paint is const. Tests clear it before a repaint, so that only that repaint
    // can set it again.
    mutable QString hovered;

private:
    const HostListModel& m_hosts;
    const HostFilter& m_filter;
};

// The tab at the menu's content width, with the windows it asked to open.
struct Shown
{
    FritzModel& model;
    QStringList opened;
    QVariant storedWhenOpened;
    // The tab is declared after the model reference and the two members its callback writes, so
    // all three are initialised before the tab is built. The callback takes a copy of the QR
    // setting at the moment a window is asked for, so a test can check the value was stored before
    // opening.
    NetworkTab tab{model, [this](const QString& id) {
                       opened.append(id);
                       storedWhenOpened = Settings::shared().value(WLANRow::qrKey);
                   }};

    explicit Shown(FritzModel& m) : model(m)
    {
        // A fixed width keeps row geometry, and so the star and wake click points, the same from
        // run to run.
        tab.setFixedWidth(342);
        tab.show();
        // Waits until the window is exposed, so layout and painting have really happened before a
        // test measures or clicks.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
    }
    template <class T> T* find(const QString& name) { return tab.findChild<T*>(name); }
    RowList* list() { return find<RowList>(u"hosts"_s); }
    QLineEdit* search() { return find<QLineEdit>(u"search"_s); }
    // Walks the filter proxy's rows in display order and maps each one to the source model to read
    // the host name. The result is exactly what the list shows.
    QStringList listed()
    {
        auto* hosts = tab.findChild<HostListModel*>();
        auto* filter = tab.findChild<HostFilter*>();
        QStringList names;
        for (int i = 0; i < filter->rowCount(); ++i)
            names.append(hosts->at(filter->mapToSource(filter->index(i, 0)).row()).host.name);
        return names;
    }
    // Reads the first Text child of the "devices" section, which holds the section heading.
    QString title() { return find<Section2>(u"devices"_s)->findChild<Text*>()->text(); }
    QRect rowRect(int row) { return list()->visualRect(list()->model()->index(row, 0)); }
    // The centre of the star and of the button left of it in row `row`.
    QPoint star(int row)
    {
        // Derived only from the row rectangle. For a row with top 0 and height 40 the point is
        // (right − 9, 17), since (40 − 5) / 2 = 17 in integer division.
        return {rowRect(row).right() - 9, rowRect(row).top() + (rowRect(row).height() - 5) / 2};
    }
    // The wake button's point lies 26 pixels left of the star, on the same height.
    QPoint wake(int row) { return star(row) - QPoint(26, 0); }
};

} // namespace

// The settings sandbox lives as long as the test object, and init empties it before each slot, so
// settings one test stores do not reach the next.
class TestNetworkTab : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

private slots:
    void initTestCase() { Look::setUpApplication(); }
    void init() { SettingsSandbox::clear(); }

    // Uses the sample data: 10 hosts, 8 of them active. Appearance 1 is saved as light and 2 as
    // dark.
    void pictures()
    {
        FritzModel model;
        SampleData::fill(model);
        Shown view(model);
        // The heading shows in capitals, while devicesTitle (checked in titleCountsTheWholeList)
        // returns mixed case.
        QCOMPARE(view.title(), u"GERÄTE (8 AKTIV VON 10)"_s);
        // Once data has arrived, the loading text is hidden.
        QVERIFY(!view.find<Text>(u"loading"_s)->isVisible());
        ViewShots::save(&view.tab, u"network-tab-light"_s, 1);
        ViewShots::save(&view.tab, u"network-tab-dark"_s, 2);
        // Unticking "onlyActive" lists inactive hosts too, for the third picture.
        view.find<QCheckBox>(u"onlyActive"_s)->setChecked(false);
        ViewShots::save(&view.tab, u"network-tab-all-dark"_s, 2);

        FritzModel empty;
        Shown nothing(empty);
        // A model that has not loaded yet shows the loading text and counts 0 of 0.
        QVERIFY(nothing.find<Text>(u"loading"_s)->isVisible());
        QCOMPARE(nothing.find<Text>(u"loading"_s)->text(), u"Lade …"_s);
        QCOMPARE(nothing.title(), u"GERÄTE (0 AKTIV VON 0)"_s);
        ViewShots::save(&nothing.tab, u"network-tab-empty-light"_s, 1);
        ViewShots::save(&nothing.tab, u"network-tab-empty-dark"_s, 2);
    }

    // Rows keep their gap between each other only: the last row's does not count, so eight
    // devices fit the list's height, and a ninth scrolls no further than to the last row's end.
    void gapsBetweenRowsOnly_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("eight fit") << 8;
        QTest::newRow("nine scroll") << 9;
    }
    // pitch is one row's height plus the gap. The last row's top + pitch − gap is therefore where
    // the last row itself ends.
    void gapsBetweenRowsOnly()
    {
        QFETCH(int, count);
        FritzModel model;
        model.setHosts(manyHosts(count));
        Shown view(model);
        RowList* list = view.list();
        QTRY_COMPARE(list->model()->rowCount(), count);
        QCoreApplication::processEvents(); // the list lays its rows out on a turn of its own
        const int pitch = view.rowRect(1).top() - view.rowRect(0).top();
        QScrollBar* bar = list->verticalScrollBar();
        // Eight rows fit without scrolling, so the scroll bar has a range and shows only from nine
        // rows on.
        QCOMPARE(bar->maximum() > 0, count > 8);
        QCOMPARE(bar->isVisible(), count > 8);

        // Scrolled to the end, the last row shows whole and ends at the list's edge when it
        // scrolls: there is no gap after it to scroll to.
        bar->setValue(bar->maximum());
        // The delegate is the tab's HostRow, so its row gap can be read directly.
        const int gap = static_cast<const HostRow*>(list->itemDelegate())->rowGap();
        const int end = view.rowRect(count - 1).top() + pitch - gap;
        // What shows of the rows, without the room the list keeps above and below for the ring.
        const int shown = list->height() - list->ringReach().top() - list->ringReach().bottom();
        // With nine rows, scrolled to the end, the last row must end exactly at the shown height.
        // With eight rows, nothing scrolls and the rows only have to fit.
        if (count > 8)
            QCOMPARE(end, shown);
        else
            QVERIFY(end <= shown);
    }

    // Band rows use the wifi symbol and guest rows the person symbol. The tone is Accent when the
    // network is on and Secondary when it is off.
    void wlanRow_data()
    {
        QTest::addColumn<WLANInfo>("wlan");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<Look::Tone>("tone");
        QTest::newRow("band on") << WLANInfo{1, u"Home"_s, true, u"2,4 GHz"_s, false} << u"wifi"_s
                                 << Look::Tone::Accent;
        QTest::newRow("band off") << WLANInfo{2, u"Home"_s, false, u"5 GHz"_s, false} << u"wifi"_s
                                  << Look::Tone::Secondary;
        QTest::newRow("guest on") << WLANInfo{3, u"Gäste"_s, true, u"Gastzugang"_s, true}
                                  << u"person.2.wave.2"_s << Look::Tone::Accent;
        QTest::newRow("guest off") << WLANInfo{3, u"Gäste"_s, false, u"Gastzugang"_s, true}
                                   << u"person.2.wave.2"_s << Look::Tone::Secondary;
    }
    // Checks one WLAN row's symbol, tone, SSID, band text, switch state and QR button against the
    // single WLAN in the model.
    void wlanRow()
    {
        QFETCH(WLANInfo, wlan);
        QFETCH(QString, symbol);
        QFETCH(Look::Tone, tone);
        FritzModel model;
        model.setWlans({wlan});
        Shown view(model);
        auto* row = view.find<WLANRow>(u"wlan0"_s);
        QCOMPARE(row->findChild<SymbolView*>(u"symbol"_s)->symbol(), symbol);
        QCOMPARE(row->findChild<SymbolView*>(u"symbol"_s)->tone(), tone);
        QCOMPARE(row->findChild<ElidedText*>(u"ssid"_s)->text(), wlan.ssid);
        QCOMPARE(row->findChild<Text*>(u"band"_s)->text(), wlan.band);
        auto* qr = row->findChild<SymbolButton*>(u"qr"_s);
        // The QR button is enabled only while the network is on.
        QCOMPARE(qr->isEnabled(), wlan.enabled);
        QCOMPARE(row->findChild<ToggleSwitch*>(u"switch"_s)->isOn(), wlan.enabled);

        // The QR button stores the WLAN's id, as an integer, before it opens the window.
        QTest::mouseClick(qr, Qt::LeftButton);
        // A click on a disabled QR button asks for no window.
        QCOMPARE(view.opened, wlan.enabled ? QStringList{u"qr"_s} : QStringList());
        if (wlan.enabled) {
            // The setting holds the id as an int, not as a string, at the moment the window is
            // asked for.
            QCOMPARE(view.storedWhenOpened.typeId(), QMetaType::Int);
            QCOMPARE(view.storedWhenOpened.toInt(), wlan.id);
        }
    }

    // A screen reader tells the bands of one network apart, as the rows' band lines do, and each
    // control of a row by what it does: the switch by the network, whose state it holds, the QR
    // button by the code it shows.
    void bandsOfOneNetworkAreToldApart()
    {
        // Three networks share one SSID, so only their band lines can tell them apart.
        FritzModel model;
        model.setWlans({{1, u"Zuhause"_s, true, u"2,4 GHz"_s, false},
                        {2, u"Zuhause"_s, true, u"5 GHz"_s, false},
                        {3, u"Zuhause"_s, true, u"Gastzugang"_s, true}});
        Shown view(model);
        const QStringList networks{u"Zuhause, 2,4 GHz"_s, u"Zuhause, 5 GHz"_s, u"Zuhause, Gastzugang"_s};
        QSet<QString> names;
        for (int row = 0; row < networks.size(); ++row) {
            auto* wlan = view.find<WLANRow>(u"wlan%1"_s.arg(row));
            QAccessibleInterface* control =
                QAccessible::queryAccessibleInterface(wlan->findChild<ToggleSwitch*>(u"switch"_s));
            // The switch's accessible name is the SSID and band line joined by ", ".
            QCOMPARE(control->text(QAccessible::Name), networks[row]);
            QVERIFY(control->state().checked);
            QAccessibleInterface* qr =
                QAccessible::queryAccessibleInterface(wlan->findChild<SymbolButton*>(u"qr"_s));
            // The QR button's name adds "QR-Code für " before the network name, and its
            // description is the same for every row.
            QCOMPARE(qr->text(QAccessible::Name), u"QR-Code für "_s + networks[row]);
            QCOMPARE(qr->text(QAccessible::Description), u"QR-Code zum Verbinden"_s);
            names << control->text(QAccessible::Name) << qr->text(QAccessible::Name);
        }
        // Six distinct entries in the set show that no two of the six controls share a name.
        QCOMPARE(names.size(), 2 * networks.size());
        // A network without a band line is named by its name alone.
        model.setWlans({{4, u"Werkstatt"_s, true, QString(), false}});
        auto* row = view.find<WLANRow>(u"wlan0"_s);
        // QTRY because the row may take the new name only after the model's change has been
        // handled.
        QTRY_COMPARE(row->findChild<ToggleSwitch*>(u"switch"_s)->accessibleName(), u"Werkstatt"_s);
        QCOMPARE(row->findChild<SymbolButton*>(u"qr"_s)->accessibleName(), u"QR-Code für Werkstatt"_s);
    }

    // Starts with an empty model so the loading text shows first. Rows then appear as the WLANs
    // arrive.
    void loadingGivesWayToRows()
    {
        FritzModel model;
        Shown view(model);
        model.setWlans({{1, u"Home"_s, true, u"2,4 GHz"_s, false}, {2, u"Home"_s, true, u"5 GHz"_s, false}});
        QTRY_VERIFY(!view.find<Text>(u"loading"_s)->isVisible());
        QVERIFY(view.find<WLANRow>(u"wlan1"_s)->isVisible());
        // With one WLAN left, row "wlan1" is hidden; findChild still finds it, so the row stays in
        // the tab.
        model.setWlans({{1, u"Home"_s, true, u"2,4 GHz"_s, false}});
        QTRY_VERIFY(!view.find<WLANRow>(u"wlan1"_s)->isVisible());
    }

    // The switch always shows the model's WLANs; the model asks before a band goes off.
    void switchAsksThroughTheModel_data()
    {
        // `row` is the WLAN row clicked, `answer` what the confirmer replies, `questions` how many
        // questions the click must ask, and `switchedOff` whether the network ends up off.
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("switchedOff");
        QTest::newRow("band, declined") << 1 << false << 1 << false;
        QTest::newRow("band, confirmed") << 1 << true << 1 << true;
        QTest::newRow("guest asks nothing") << 2 << false << 0 << true;
    }
    void switchAsksThroughTheModel()
    {
        QFETCH(int, row);
        QFETCH(bool, answer);
        QFETCH(int, questions);
        QFETCH(bool, switchedOff);
        HomeFixture f;
        // Three networks on the fake home. The third one is the guest network, for which the model
        // asks nothing.
        f.home.setWLANs({{u"Home"_s, true, u"2400"_s, u"11i"_s, u"pw"_s},
                         {u"Home 5"_s, true, u"5000"_s, u"11i"_s, u"pw"_s},
                         {u"Gäste"_s, true, u"2400"_s, u"11i"_s, u"pw"_s}});
        f.model.setWlanCount(3);
        // Loads the WLANs through the model before the tab is shown, so the switches start on.
        HomeFixture::await(f.model.loadWLANs());
        Shown view(f.model);
        auto* control = view.find<WLANRow>(u"wlan%1"_s.arg(row))->findChild<ToggleSwitch*>(u"switch"_s);
        QVERIFY(control->isOn());

        // The answer is queued before the click because the question is asked while the click is
        // handled.
        f.confirmer->enqueue(answer);
        QTest::mouseClick(control, Qt::LeftButton);
        QCOMPARE(f.confirmer->questions().size(), questions);
        // Until the model has reloaded the list, the switch shows the list's value.
        QVERIFY(control->isOn());
        if (!switchedOff) {
            // A declined question must lead to no SetEnable call. The wait gives a wrongly sent
            // request time to arrive. The fake's service index is the row index + 1.
            QTest::qWait(200);
            QVERIFY(f.home.calls(FakeHome::wlanURL(row + 1), u"SetEnable"_s).isEmpty());
            QVERIFY(control->isOn());
            return;
        }
        // When the action has ended, the reloaded list turns the switch off and disables that
        // row's QR button.
        QVERIFY(f.actionEnds());
        QTRY_VERIFY(!control->isOn());
        QVERIFY(!view.find<WLANRow>(u"wlan%1"_s.arg(row))->findChild<SymbolButton*>(u"qr"_s)->isEnabled());
    }

    void filter_data()
    {
        QTest::addColumn<NetHost>("h");
        QTest::addColumn<bool>("watched");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("onlyActive");
        QTest::addColumn<bool>("listed");
        // An active host and the same host inactive, for the filter rules below.
        const auto pc = host(u"Büro-PC"_s, u"192.168.178.20"_s, u"aa:bb:cc:00:11:22"_s, true);
        const auto off = host(u"Büro-PC"_s, u"192.168.178.20"_s, u"aa:bb:cc:00:11:22"_s, false);
        QTest::newRow("active, no search") << pc << false << u""_s << true << true;
        // Inactive hosts are hidden while "onlyActive" is set, unless they are watched.
        QTest::newRow("inactive hidden") << off << false << u""_s << true << false;
        QTest::newRow("inactive watched shows") << off << true << u""_s << true << true;
        QTest::newRow("inactive with all shown") << off << false << u""_s << false << true;
        // Names match in any case. The sharp-s row below shows that "ß" matches "SS" in capitals
        // as well.
        QTest::newRow("name any case") << pc << false << u"bÜRO"_s << true << true;
        QTest::newRow("name part") << pc << false << u"o-p"_s << true << true;
        // MACs also match regardless of case.
        QTest::newRow("MAC in capitals") << pc << false << u"BB:CC"_s << true << true;
        QTest::newRow("IP part") << pc << false << u"178.2"_s << true << true;
        QTest::newRow("no match") << pc << false << u"drucker"_s << true << false;
        // The search is used as typed: a single space is searched for and not trimmed, so it
        // matches nothing here.
        QTest::newRow("blank is searched") << pc << false << u" "_s << true << false;
        QTest::newRow("not trimmed") << pc << false << u"büro "_s << true << false;
        // A search does not bring back an inactive host that the filter hides.
        QTest::newRow("search on inactive hidden") << off << false << u"büro"_s << true << false;
        QTest::newRow("search on inactive watched") << off << true << u"büro"_s << true << true;
        QTest::newRow("sharp s in capitals")
            << host(u"Straße"_s, u""_s, u""_s, true) << false << u"STRASSE"_s << true << true;
        const auto named = host(u"Box"_s, u"fe80::a:B"_s, u""_s, true);
        // IPs match only with their letters in the case they are written in.
        QTest::newRow("IP is case-sensitive") << named << false << u"a:b"_s << true << false;
        QTest::newRow("IP as written") << named << false << u"a:B"_s << true << true;
    }
    void filter()
    {
        QFETCH(NetHost, h);
        QFETCH(bool, watched);
        QFETCH(QString, search);
        QFETCH(bool, onlyActive);
        QFETCH(bool, listed);
        // The static rule is checked first, then the same case through the check box, the search
        // field and the list.
        QCOMPARE(HostFilter::listed(h, watched, search, onlyActive), listed);

        // The same through the tab's controls.
        FritzModel model;
        model.setHosts({h});
        model.setWatched(watched ? QSet<QString>{h.mac} : QSet<QString>());
        Shown view(model);
        view.find<QCheckBox>(u"onlyActive"_s)->setChecked(onlyActive);
        // The search is inserted after the check box is set, so both apply when the list is read.
        view.search()->insert(search);
        QCOMPARE(view.listed(), listed ? QStringList{h.name} : QStringList());
    }

    void titleCountsTheWholeList()
    {
        FritzModel model;
        SampleData::fill(model);
        Shown view(model);
        // Typing narrows the list to one host, but the heading still counts the whole model: 8 of
        // 10.
        QTest::keyClicks(view.search(), u"druck"_s);
        QCOMPARE(view.listed(), QStringList{u"Drucker"_s});
        QCOMPARE(view.title(), u"GERÄTE (8 AKTIV VON 10)"_s);
        QCOMPARE(NetworkTab::devicesTitle(7, 12), u"Geräte (7 aktiv von 12)"_s);
    }

    // The symbol depends on the interface string: "Ethernet" gives the cable, "802.11" wifi, and
    // anything else, including empty, "HomePlug" and lowercase "ethernet", the dotted circle.
    void hostRow_data()
    {
        QTest::addColumn<NetHost>("h");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<bool>("wakeButton");
        QTest::addColumn<QStringList>("menu");
        const QStringList copy{u"IP kopieren"_s, u"MAC kopieren"_s};
        // The wake item appears in the menu when the host has a MAC, whether the host is active or
        // not. Without a MAC only the two copy items remain.
        const QStringList all = copy + QStringList{u"Wake-on-LAN senden"_s};
        // The wake button shows only for an inactive host on "Ethernet" with a MAC.
        QTest::newRow("sleeping wired") << host(u"PC"_s, u"10.0.0.2"_s, u"m1"_s, false)
                                        << u"cable.connector"_s << u"10.0.0.2"_s << true << all;
        QTest::newRow("awake wired") << host(u"PC"_s, u"10.0.0.2"_s, u"m1"_s, true) << u"cable.connector"_s
                                     << u"10.0.0.2"_s << false << all;
        QTest::newRow("sleeping wireless") << host(u"Phone"_s, u"10.0.0.3"_s, u"m2"_s, false, u"802.11"_s)
                                           << u"wifi"_s << u"10.0.0.3"_s << false << all;
        QTest::newRow("wired without MAC") << host(u"PC"_s, u"10.0.0.2"_s, u""_s, false)
                                           << u"cable.connector"_s << u"10.0.0.2"_s << false << copy;
        // A guest's detail is its IP followed by " · Gast", or "Gast" alone when it has no IP.
        QTest::newRow("guest with address")
            << host(u"Gast"_s, u"10.0.0.9"_s, u"m3"_s, true, u"802.11"_s, true) << u"wifi"_s
            << u"10.0.0.9 · Gast"_s << false << all;
        QTest::newRow("guest without address") << host(u"Gast"_s, u""_s, u"m3"_s, true, u""_s, true)
                                               << u"circle.dotted"_s << u"Gast"_s << false << all;
        QTest::newRow("nothing known") << host(u"?"_s, u""_s, u""_s, true, u"HomePlug"_s)
                                       << u"circle.dotted"_s << u""_s << false << copy;
        QTest::newRow("interface compared exactly") << host(u"PC"_s, u""_s, u"m4"_s, false, u"ethernet"_s)
                                                    << u"circle.dotted"_s << u""_s << false << all;
    }
    void hostRow()
    {
        QFETCH(NetHost, h);
        QFETCH(QString, symbol);
        QFETCH(QString, detail);
        QFETCH(bool, wakeButton);
        QFETCH(QStringList, menu);
        QCOMPARE(HostRow::interfaceSymbol(h.iface), symbol);
        QCOMPARE(HostRow::detail(h), detail);
        QCOMPARE(HostRow::showsWake(h), wakeButton);
        FritzModel model;
        // The menu has no parent, so the unique_ptr owns it and deletes it at the end of the test.
        std::unique_ptr<QMenu> shown(HostRow::menu(model, h, nullptr));
        QStringList texts;
        for (const QAction* action : shown->actions())
            texts.append(action->text());
        QCOMPARE(texts, menu);

        // The copies are plain text, an empty address as empty text.
        QGuiApplication::clipboard()->setText(u"vorher"_s);
        shown->actions()[0]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), h.ip);
        // The copy is plain text with no HTML alongside.
        QVERIFY(!QGuiApplication::clipboard()->mimeData()->hasHtml());
        shown->actions()[1]->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), h.mac);
    }

    // The row's buttons, clicked in the list, reach the model and the router.
    void starAndWakeButtons()
    {
        HomeFixture f;
        f.model.setHosts({host(u"NAS"_s, u"10.0.0.2"_s, u"02:00:00:00:00:01"_s, false),
                          host(u"PC"_s, u"10.0.0.3"_s, u"02:00:00:00:00:02"_s, true)});
        Shown view(f.model);
        // "onlyActive" is unticked so the inactive NAS is listed. Row 0 is the NAS and row 1 the
        // PC.
        view.find<QCheckBox>(u"onlyActive"_s)->setChecked(false);
        QCOMPARE(view.listed(), (QStringList{u"NAS"_s, u"PC"_s}));

        // A click on the star adds the host's MAC to the watched set, and a second click takes it
        // out again.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.star(1));
        QCOMPARE(f.model.watched(), QSet<QString>{u"02:00:00:00:00:02"_s});
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.star(1));
        QVERIFY(f.model.watched().isEmpty());

        // Waking the inactive NAS sends one WakeOnLAN call with its MAC to the hosts service.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.wake(0));
        QVERIFY(f.actionEnds());
        const auto woken = f.home.calls(FakeHome::hostsURL, u"X_AVM-DE_WakeOnLANByMACAddress"_s);
        QCOMPARE(woken.size(), 1);
        QCOMPARE(woken[0].value(u"NewMACAddress"_s), u"02:00:00:00:00:01"_s);
        // The active device has no wake button there.
        QTest::mouseClick(view.list()->viewport(), Qt::LeftButton, {}, view.wake(1));
        QVERIFY(!f.model.busy());
    }

    // A poll every three seconds must not take the user's place in the list away.
    void pollKeepsScrollHoverAndSearch()
    {
        FritzModel model;
        // 300 hosts, of which the search below keeps 100.
        auto hosts = manyHosts(300);
        model.setHosts(hosts);
        Shown view(model);
        // The probe takes the list's delegate place, so hover can be read from painting.
        auto* probe =
            new HoverProbe(model, *view.tab.findChild<HostListModel*>(), *view.tab.findChild<HostFilter*>());
        view.list()->setItemDelegate(probe);
        view.search()->setFocus();
        view.search()->insert(u"Gerät 01"_s);
        // The cursor is moved off the end of the text, so the check after the poll proves the
        // cursor was kept and not reset.
        view.search()->setCursorPosition(3);
        QCOMPARE(view.listed().size(), 100);
        QTest::qWait(20); // the list lays its rows out on the next turn
        auto* bar = view.list()->verticalScrollBar();
        // Scrolls to the middle, so that a reset to the top after the poll would show.
        bar->setValue(bar->maximum() / 2);
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        // The row under the pointer is worked out before the mouse moves there, to compare against
        // what the delegate paints as hovered.
        const QModelIndex under = view.list()->indexAt(QPoint(40, 100));
        const QString rested = view.listed()[under.row()];
        QTest::mouseMove(view.list()->viewport(), QPoint(40, 100));
        // A synchronous repaint makes the probe record the hovered row before the check.
        view.list()->viewport()->repaint();
        QCOMPARE(probe->hovered, rested);

        // The poll: addresses change, a device comes at the end, one the search hides goes.
        for (int i = 0; i < hosts.size(); i += 7)
            hosts[i].ip += u"0"_s;
        // The new device matches the search, so 101 hosts are listed afterwards.
        hosts.append(host(u"Gerät 0199b"_s, u"10.9.9.9"_s, u"02:ff"_s, true));
        // Removes "Gerät 0005", which the search already hides.
        hosts.removeAt(5);
        // Cleared so that only the repaint after the poll can set it again.
        probe->hovered.clear();
        model.setHosts(hosts);
        QTest::qWait(50);
        view.list()->viewport()->repaint();

        // Scroll position, the hovered row, the search text, focus and cursor position must all
        // survive the new host list.
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(probe->hovered, rested);
        QCOMPARE(view.search()->text(), u"Gerät 01"_s);
        QVERIFY(view.search()->hasFocus());
        QCOMPARE(view.search()->cursorPosition(), 3);
        QCOMPARE(view.listed().size(), 101);
    }

    void unchangedPollRepaintsNothing()
    {
        FritzModel model;
        SampleData::fill(model);
        Shown view(model);
        PaintCounter paints(&view.tab);
        // Lets the first paints finish before the counter is reset.
        QTest::qWait(50);
        paints.reset();
        // Signals with no change behind them, as a poll that found nothing new sends.
        emit model.hostsChanged();
        emit model.wlansChanged();
        // A change only in a device the filter hides.
        auto hosts = model.hosts();
        // The last sample host is one the active-only filter hides, so changing it must repaint
        // nothing either.
        hosts.last().ip = u"192.168.178.99"_s;
        model.setHosts(hosts);
        QTest::qWait(50);
        QCOMPARE(paints.paints(), 0);
    }
};

QTEST_MAIN(TestNetworkTab)
#include "TestNetworkTab.moc"

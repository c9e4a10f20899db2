/*
 * Checks the system tab: outage row texts, the monthly limit rules, which sections show for a
 * given device state, staying within a fixed width, the action buttons and their questions,
 * opening the router's page, clearing outages, and that an unchanged poll repaints nothing. Each
 * slot builds a FritzModel, on its own or through HomeFixture, sets values, builds a SystemTab on
 * it with a callback for opened pages, shows it and inspects children by object name.
 * FritzModel::sampleMode is static and shared by all slots, so init and cleanup reset it, and
 * cleanup also clears the sandboxed settings.
 */
#include "devmodes/SampleData.h"
#include "model/HomeFixture.h"
#include "support/PaintCounter.h"
#include "support/SettingsSandbox.h"
#include "support/ViewShots.h"
#include "support/WithinWidth.h"
#include "ui/look/DateText.h"
#include "ui/tabs/OutageRow.h"
#include "ui/tabs/SystemTab.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/SymbolButton.h"
#include "ui/widgets/SymbolView.h"
#include "ui/widgets/Text.h"

#include <QDesktopServices>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// Registering Look::Tone lets it be a data column and a QCOMPARE operand in limitRules.
Q_DECLARE_METATYPE(Look::Tone)

namespace {

// Stands in for the browser.
class Browser : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to the open slot, in order. openShowsTheRoutersPage registers the slot by
    // name as the http handler, so nothing is launched.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

TrafficCounter usedThisMonth(double bytes)
{
    // One sample for today whose two values sum to `bytes`: 80e9 becomes 72e9 and 8e9.
    return TrafficCounter::withSampleDays(
        {{TrafficCounter::dayKey(QDateTime::currentDateTime()), {bytes * 0.9, bytes * 0.1}}});
}

// The outages are a day apart, going back from a fixed newest start, and each lasts 90 seconds.
// When `running` is set, only the newest, at index 0, has no end.
QList<Outage> outages(int count, bool running = false)
{
    const QDateTime newest(QDate(2026, 11, 14), QTime(18, 42));
    QList<Outage> list;
    for (int i = 0; i < count; ++i) {
        const QDateTime start = newest.addDays(-i);
        list << Outage{.start = start,
                       .end = running && i == 0 ? std::nullopt : std::optional(start.addSecs(90))};
    }
    return list;
}

bool shown(const QWidget& tab, const QString& name)
{
    const auto* widget = tab.findChild<QWidget*>(name);
    // A missing child counts as not shown. isVisibleTo asks whether the widget would show with the
    // tab, so hidden parents in between also hide it.
    return widget && widget->isVisibleTo(&tab);
}

} // namespace

class TestSystemTab : public QObject
{
    Q_OBJECT
    SettingsSandbox m_sandbox;

public:
    TestSystemTab()
    {
        // No secret service for this process: the password reads as not stored, while sample
        // mode stands for a stored one. The shared keyring of the test run stays untouched.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent");
    }

private slots:
    void initTestCase()
    {
        Look::setUpApplication();
        // Texts built from the default locale then match the German expectations.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }
    void init() { FritzModel::sampleMode = false; }
    void cleanup()
    {
        FritzModel::sampleMode = false;
        SettingsSandbox::clear();
    }

    void durationText_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        // Under a minute, even 0 and 59.9 s, reads "< 1 Min". Minutes are cut off, so 10 min 30 s
        // gives 10 Min. From one hour the text shows hours and minutes, and from a day days and
        // hours, so 26 h gives 1 T 2 Std.
        QTest::newRow("30 s") << 30'000LL << u"< 1 Min"_s;
        QTest::newRow("59.9 s, the fraction dropped") << 59'900LL << u"< 1 Min"_s;
        QTest::newRow("none") << 0LL << u"< 1 Min"_s;
        QTest::newRow("61 s") << 61'000LL << u"1 Min"_s;
        QTest::newRow("10 min 30 s") << 630'000LL << u"10 Min"_s;
        QTest::newRow("1 h") << 3'600'000LL << u"1 Std 0 Min"_s;
        QTest::newRow("2 h") << 7'200'000LL << u"2 Std 0 Min"_s;
        QTest::newRow("26 h") << 93'600'000LL << u"1 T 2 Std"_s;
    }
    void durationText()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        const QDateTime start(QDate(2026, 3, 1), QTime(12, 0));
        // Only end minus start is passed through, so the start's value plays no part.
        QCOMPARE(OutageRow::durationText({.start = start, .end = start.addMSecs(milliseconds)}), text);
    }

    void outageRows()
    {
        const QDateTime start(QDate(2026, 11, 14), QTime(18, 42));
        OutageRow row;
        // An outage without an end is running: its text reads "läuft" and it shows the filled
        // symbol in red.
        row.setOutage({.start = start});
        QCOMPARE(row.findChild<Text*>(u"start"_s)->text(), u"14. Nov. 2026, 18:42"_s);
        QCOMPARE(row.findChild<Text*>(u"duration"_s)->text(), u"läuft"_s);
        QCOMPARE(row.findChild<SymbolView*>(u"symbol"_s)->symbol(), u"bolt.horizontal.circle.fill"_s);
        QCOMPARE(row.findChild<SymbolView*>(u"symbol"_s)->tone(), Look::Tone::Red);
        // The same row takes a new outage, so every text, symbol and tone must follow it.
        row.setOutage({.start = start, .end = start.addSecs(600)});
        QCOMPARE(row.findChild<Text*>(u"duration"_s)->text(), u"10 Min"_s);
        QCOMPARE(row.findChild<SymbolView*>(u"symbol"_s)->symbol(), u"bolt.horizontal.circle"_s);
        QCOMPARE(row.findChild<SymbolView*>(u"symbol"_s)->tone(), Look::Tone::Orange);
    }

    void startText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << u"3. März 2026, 07:05"_s;
        QTest::newRow("US English") << QLocale(QLocale::English, QLocale::UnitedStates)
                                    << u"Mar 3, 2026, 7:05\u202FAM"_s;
    }
    void startText()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        QCOMPARE(DateText::abbreviatedWithTime(QDateTime(QDate(2026, 3, 3), QTime(7, 5)), locale), text);
    }

    void limitRules_data()
    {
        QTest::addColumn<double>("used");
        QTest::addColumn<int>("limit");
        QTest::addColumn<Look::Tone>("tone");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("text");
        // The rows set the rules: under 80 % of the limit is accent, from 80 % orange, from 100 %
        // red. The bar counts thousandths of the limit and stops at 1000, so 250 of 100 gives
        // 1000. The text keeps one decimal.
        QTest::newRow("79.9 of 100") << 79.9 << 100 << Look::Tone::Accent << 799
                                     << u"79.9 von 100 GB in diesem Monat"_s;
        QTest::newRow("80 of 100") << 80.0 << 100 << Look::Tone::Orange << 800
                                   << u"80.0 von 100 GB in diesem Monat"_s;
        QTest::newRow("100 of 100") << 100.0 << 100 << Look::Tone::Red << 1000
                                    << u"100.0 von 100 GB in diesem Monat"_s;
        QTest::newRow("over the limit")
            << 250.0 << 100 << Look::Tone::Red << 1000 << u"250.0 von 100 GB in diesem Monat"_s;
        QTest::newRow("a tie rounds to even")
            << 0.25 << 1 << Look::Tone::Accent << 250 << u"0.2 von 1 GB in diesem Monat"_s;
        QTest::newRow("nothing of 1")
            << 0.0 << 1 << Look::Tone::Accent << 0 << u"0.0 von 1 GB in diesem Monat"_s;
    }
    void limitRules()
    {
        QFETCH(double, used);
        QFETCH(int, limit);
        QFETCH(Look::Tone, tone);
        QFETCH(int, bar);
        QFETCH(QString, text);
        // The static rules are checked directly, then again through a real tab.
        QCOMPARE(SystemTab::limitTone(used, limit), tone);
        QCOMPARE(SystemTab::limitText(used, limit), text);
        FritzModel model;
        // Gigabytes become bytes at 1e9, so 79.9 becomes 7.99e10.
        model.setTraffic(usedThisMonth(used * 1e9));
        model.setMonthlyLimitGB(limit);
        SystemTab tab(model, [](const QString&) {});
        tab.show();
        QVERIFY(shown(tab, u"limit"_s));
        const auto* progress = tab.findChild<QProgressBar*>(u"limitBar"_s);
        QCOMPARE(progress->value(), bar);
        // The bar's highlight must be the tone's colour in the tab's own palette.
        QCOMPARE(progress->palette().color(QPalette::Highlight), Look::color(tone, tab.palette()));
        QCOMPARE(tab.findChild<Text*>(u"limitText"_s)->text(), text);
    }

    void sections_data()
    {
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("update"); // empty: none offered
        QTest::addColumn<bool>("password");
        QTest::addColumn<int>("outageCount");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<int>("rows");
        // Whenever there are no outages, only the noOutages note shows in their place.
        const QStringList none = {u"noOutages"_s};
        // With no firmware known yet, the installed value reads as a dash.
        QTest::newRow("before the device description")
            << u""_s << u""_s << false << 0 << 0 << u"–"_s << none << 0;
        QTest::newRow("update offered, no password") << u"8.25"_s << u"8.30"_s << false << 0 << 0 << u"8.25"_s
                                                     << (QStringList{u"update"_s} + none) << 0;
        QTest::newRow("update offered, password") << u"8.25"_s << u"8.30"_s << true << 0 << 0 << u"8.25"_s
                                                  << (QStringList{u"update"_s} + none) << 0;
        QTest::newRow("current") << u"8.25"_s << u""_s << true << 0 << 0 << u"8.25"_s
                                 << (QStringList{u"current"_s} + none) << 0;
        // Of ten outages only six rows show.
        QTest::newRow("ten outages") << u"8.25"_s << u""_s << false << 10 << 0 << u"8.25"_s
                                     << QStringList{u"clear"_s} << 6;
        QTest::newRow("one outage") << u"8.25"_s << u""_s << false << 1 << 0 << u"8.25"_s
                                    << QStringList{u"clear"_s} << 1;
        QTest::newRow("limit") << u"8.25"_s << u""_s << false << 0 << 100 << u"8.25"_s
                               << (QStringList{u"limit"_s} + none) << 0;
        // A negative limit hides the limit section, as 0 does.
        QTest::newRow("negative limit") << u"8.25"_s << u""_s << false << 0 << -5 << u"8.25"_s << none << 0;
    }
    void sections()
    {
        QFETCH(QString, firmware);
        QFETCH(QString, update);
        QFETCH(bool, password);
        QFETCH(int, outageCount);
        QFETCH(int, limit);
        QFETCH(QString, installed);
        QFETCH(QStringList, visible);
        QFETCH(int, rows);
        // Set before the model is built, sample mode stands for a stored password.
        FritzModel::sampleMode = password;
        FritzModel model;
        model.setFirmware(firmware);
        model.setUpdateVersion(update.isEmpty() ? std::nullopt : std::optional(update));
        model.setOutages(outages(outageCount));
        model.setMonthlyLimitGB(limit);
        SystemTab tab(model, [](const QString&) {});
        tab.setFixedWidth(342);
        tab.show();
        QCOMPARE(tab.findChild<Row*>(u"installed"_s)->valueText()->text(), installed);
        if (!update.isEmpty())
            QCOMPARE(tab.findChild<Text*>(u"updateText"_s)->text(),
                     u"Update auf "_s + update + u" verfügbar"_s);
        for (const QString& name : {u"update"_s, u"current"_s, u"clear"_s, u"noOutages"_s, u"limit"_s})
            QVERIFY2(shown(tab, name) == visible.contains(name), qPrintable(name));
        int shownRows = 0;
        // The names outage-0 to outage-9 are checked. A row past the shown count may be missing or
        // hidden, and either counts as not shown.
        for (int i = 0; i < 10; ++i)
            shownRows += shown(tab, u"outage-"_s + QString::number(i));
        QCOMPARE(shownRows, rows);
        // The first row holds the newest outage.
        if (rows > 0)
            QCOMPARE(tab.findChild<OutageRow*>(u"outage-0"_s)->findChild<Text*>(u"start"_s)->text(),
                     u"14. Nov. 2026, 18:42"_s);
        // The actions are usable only when the password counts as stored.
        QCOMPARE(tab.findChild<QWidget*>(u"actions"_s)->isEnabled(), password);
    }

    void longRouterTextEndsWithinTheTab()
    {
        FritzModel model;
        // Strings of 10000 and 300 characters test that no child grows past the fixed width.
        // partsBeyondTheWidth returns an empty list when none does.
        model.setFirmware(QString(10000, u'7'));
        model.setUpdateVersion(QString(300, u'8'));
        SystemTab tab(model, [](const QString&) {});
        tab.setFixedWidth(342);
        tab.show();
        // Waiting for the window to be exposed lets layouts settle before measuring.
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        QCOMPARE(partsBeyondTheWidth(&tab), QStringList());
        ViewShots::save(&tab, u"system-long-texts"_s, 1);
    }

    // The actions follow the model's one answer about the password, as the menu's gate does.
    void actionsFollowThePasswordAnswer()
    {
        FritzModel model;
        SystemTab tab(model, [](const QString&) {});
        tab.show();
        auto* actions = tab.findChild<QWidget*>(u"actions"_s);
        QVERIFY(!actions->isEnabled());
        QVERIFY(!shown(tab, u"current"_s));
        FritzModel::sampleMode = true; // its placeholder answer, announced as a change of access
        emit model.accessChanged();
        // QTRY_VERIFY spins the event loop until the tab has taken up the change or the wait runs
        // out.
        QTRY_VERIFY(actions->isEnabled());
        QVERIFY(shown(tab, u"current"_s));
    }

    void logOpensAfterTheLoadStarted()
    {
        HomeFixture f;
        f.home.setDeviceLog(u"erste Zeile\n\nzweite Zeile\n"_s);
        QStringList opened;
        std::optional<QString> busyWhenOpened;
        // The callback records each opened page and the model's busy text at that moment.
        SystemTab tab(f.model, [&](const QString& id) {
            opened << id;
            busyWhenOpened = f.model.busy();
        });
        tab.show();
        QTest::mouseClick(tab.findChild<SymbolButton*>(u"log"_s), Qt::LeftButton);
        QCOMPARE(opened, QStringList{u"log"_s});
        // The busy text is already set when the page opens, so loading has started first.
        QCOMPARE(busyWhenOpened, u"Protokoll"_s);
        // The blank line is dropped, and the trailing newline adds no empty entry.
        QTRY_COMPARE(f.model.deviceLog(), (QStringList{u"erste Zeile"_s, u"zweite Zeile"_s}));
    }

    void disruptiveActionsAsk_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("reconnect") << u"reconnect"_s << u"Internetverbindung neu aufbauen?"_s;
        QTest::newRow("reboot") << u"reboot"_s << u"FRITZ!Box neu starten?"_s;
    }
    void disruptiveActionsAsk()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        HomeFixture f;
        // The confirmer answers the next question with no.
        f.confirmer->enqueue(false);
        SystemTab tab(f.model, [](const QString&) {});
        tab.show();
        QTest::mouseClick(tab.findChild<SymbolButton*>(button), Qt::LeftButton);
        // Exactly one question is asked, with the expected title.
        QCOMPARE(f.confirmer->questions().size(), 1);
        QCOMPARE(f.confirmer->questions()[0].title, title);
        // After the refusal the model stays idle, so nothing was started.
        QVERIFY(!f.model.busy());
    }

    void actionButtons()
    {
        FritzModel model;
        SystemTab tab(model, [](const QString&) {});
        // Each entry is the button's text and symbol joined by a space. The tab is never shown:
        // the buttons exist from construction.
        const QStringList expected = {u"Protokoll list.bullet.rectangle"_s,
                                      u"Neu verbinden arrow.triangle.2.circlepath"_s, u"Neustart restart"_s};
        QStringList buttons;
        for (const QString& name : {u"log"_s, u"reconnect"_s, u"reboot"_s}) {
            const auto* button = tab.findChild<SymbolButton*>(name);
            buttons << button->text() + u' ' + button->symbol();
        }
        QCOMPARE(buttons, expected);
    }

    void openShowsTheRoutersPage_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("name") << u"fritz.box"_s << QStringList{u"http://fritz.box"_s};
        QTest::newRow("address") << u"192.168.178.1"_s << QStringList{u"http://192.168.178.1"_s};
        // A host with a blank forms no valid URL, so nothing is opened.
        QTest::newRow("blank forms no address") << u"fritz box"_s << QStringList{};
    }
    void openShowsTheRoutersPage()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, opened);
        Browser browser;
        // The slot is named as a string because QDesktopServices invokes it by name.
        QDesktopServices::setUrlHandler(u"http"_s, &browser, "open");
        FritzModel model;
        model.setHost(host);
        model.setUpdateVersion(u"8.30"_s);
        SystemTab tab(model, [](const QString&) {});
        tab.show();
        QTest::mouseClick(tab.findChild<QPushButton*>(u"open"_s), Qt::LeftButton);
        // The handler is unset before comparing, so a failed comparison can't leave it registered
        // for later slots.
        QDesktopServices::unsetUrlHandler(u"http"_s);
        QStringList urls;
        for (const QUrl& url : browser.opened)
            urls << url.toString();
        QCOMPARE(urls, opened);
    }

    // The borderless "Leeren" ends where the values below it end, its text inside by the room of
    // the focus ring drawn along its edge.
    void clearLinesUpWithTheValues()
    {
        FritzModel model;
        model.setFirmware(u"8.25"_s);
        model.setOutages(outages(2));
        SystemTab tab(model, [](const QString&) {});
        tab.setFixedWidth(342);
        tab.show();
        const auto rightEdge = [&tab](const QWidget* widget) {
            // The right edge is mapped into tab coordinates, so widgets in different parents can
            // be compared.
            return widget->mapTo(&tab, QPoint(widget->width(), 0)).x();
        };
        const auto* clear = tab.findChild<QPushButton*>(u"clear"_s);
        // The button is exactly its text plus the focus ring's room on each side.
        QCOMPARE(clear->width(), clear->fontMetrics().horizontalAdvance(u"Leeren"_s) + 2 * FocusRing::room);
        QCOMPARE(rightEdge(clear), rightEdge(tab.findChild<Row*>(u"installed"_s)->valueText()));
        QCOMPARE(rightEdge(clear),
                 rightEdge(tab.findChild<OutageRow*>(u"outage-0"_s)->findChild<Text*>(u"duration"_s)));
    }

    // "Leeren" keeps the running outage, so its row and the button stay.
    void clearKeepsTheRunningOutage()
    {
        FritzModel model;
        // Three outages, the newest of them still running.
        model.setOutages(outages(3, true));
        SystemTab tab(model, [](const QString&) {});
        tab.show();
        QTest::mouseClick(tab.findChild<QPushButton*>(u"clear"_s), Qt::LeftButton);
        // The rows may update after the click returns, so the check is retried until outage-1
        // hides.
        QTRY_VERIFY(!shown(tab, u"outage-1"_s));
        QVERIFY(shown(tab, u"outage-0"_s));
        QCOMPARE(tab.findChild<OutageRow*>(u"outage-0"_s)->findChild<Text*>(u"duration"_s)->text(),
                 u"läuft"_s);
        // The button stays because an outage, the running one, remains.
        QVERIFY(shown(tab, u"clear"_s));
    }

    void unchangedPollRepaintsNothing()
    {
        FritzModel::sampleMode = true;
        FritzModel model;
        SampleData::fill(model);
        model.setMonthlyLimitGB(500);
        SystemTab tab(model, [](const QString&) {});
        tab.setFixedWidth(342);
        tab.show();
        // The wait lets the first paints finish before counting starts.
        QTest::qWait(50);
        PaintCounter paints(&tab);
        // A poll: a new rate sample and the same values everywhere else.
        auto history = model.rateHistory();
        history.append({.date = QDateTime::currentDateTime(), .down = 1e6, .up = 1e5});
        model.setRateHistory(history);
        // Traffic and limit are set to their current values, and the three signals fire with no
        // change behind them.
        model.setTraffic(model.traffic());
        model.setMonthlyLimitGB(500);
        emit model.deviceChanged();
        emit model.outagesChanged();
        emit model.accessChanged();
        QTest::qWait(50);
        // The slot passes only if the tab leaves every unchanged view unpainted.
        QCOMPARE(paints.paints(), 0);
    }

    void pictures()
    {
        for (const bool sample : {true, false}) {
            FritzModel::sampleMode = sample;
            FritzModel model;
            if (sample) {
                SampleData::fill(model);
                auto list = model.outages();
                // A running outage that started five minutes ago puts a running row into the
                // sample picture.
                list.prepend({.start = QDateTime::currentDateTime().addSecs(-300)});
                model.setOutages(list);
            }
            model.setMonthlyLimitGB(sample ? 500 : 0);
            for (const int appearance : {1, 2}) {
                // A fresh tab for each appearance, each saved under the matching light or dark
                // name.
                SystemTab tab(model, [](const QString&) {});
                tab.setFixedWidth(342);
                const QString name = u"system-"_s + (sample ? u"sample-"_s : u"empty-"_s) +
                                     (appearance == 1 ? u"light"_s : u"dark"_s);
                QVERIFY(!ViewShots::save(&tab, name, appearance).isEmpty());
            }
        }
    }
};

QTEST_MAIN(TestSystemTab)
#include "TestSystemTab.moc"

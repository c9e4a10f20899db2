// The network tab with 2,000 devices, shown at the menu's width on the offscreen platform: how
// long the GUI thread works from a keystroke in the search field, and from a poll that changes
// a few devices, until the list has been repainted. Aims: a keystroke within one frame (16 ms),
// a poll update below 5 ms.
#include "helpers/BenchClock.h"
#include "helpers/WidgetBenchApp.h"
#include "model/FritzModel.h"
#include "ui/tabs/NetworkTab.h"
#include "ui/widgets/RowList.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QTest>
#include <QTextStream>
#include <algorithm>

namespace {

// As the model publishes them: active devices first, then by name. Every round one device in
// fifty gets a new address and, with `comings`, one in twenty comes or goes (and moves).
QList<NetHost> household(int count, int round, bool comings = true)
{
    QList<NetHost> hosts;
    for (int i = 0; i < count; ++i) {
        const bool flipped = comings && (i + round) % 20 == 0 && round > 0;
        hosts.append(
            {.mac = QString::asprintf("02:00:00:%02X:%02X:%02X", i >> 16 & 0xff, i >> 8 & 0xff, i & 0xff),
             .ip = QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 2 + ((i + round) % 50 == 0)),
             .name = QStringLiteral("Gerät-%1").arg((i * 7919) % count, 4, 10, QLatin1Char('0')),
             .active = (i % 3 != 0) != flipped,
             .iface = i % 4 == 0 ? QStringLiteral("Ethernet") : QStringLiteral("802.11"),
             .guest = i % 10 == 0});
    }
    std::stable_sort(hosts.begin(), hosts.end(), [](const NetHost& a, const NetHost& b) {
        return a.active != b.active ? a.active : a.name < b.name;
    });
    return hosts;
}

// Counts paints of the list, so a measurement ends when the list shows the change.
class PaintWatch : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

struct Figures
{
    QList<double> cpu, wall;
    void print(QTextStream& out, const char* what, double aim) const
    {
        out << what << " (" << cpu.size() << " samples, aim < " << aim << " ms GUI-thread time)\n"
            << "  GUI-thread CPU: median " << median(cpu) << " ms, p95 " << percentile(cpu, 0.95) << " ms\n"
            << "  wall:           median " << median(wall) << " ms, p95 " << percentile(wall, 0.95)
            << " ms\n";
    }
};

// Runs `step`, then the event loop until something has been repainted and a further turn paints
// nothing more (the list lays out its rows on a turn of its own).
void measure(Figures& figures, PaintWatch& watch, const std::function<void()>& step)
{
    QElapsedTimer clock;
    clock.start();
    const double before = threadMilliseconds();
    const int paints = watch.paints;
    step();
    for (int seen = -1; (watch.paints == paints || watch.paints != seen) && clock.elapsed() < 100;) {
        seen = watch.paints;
        QCoreApplication::processEvents();
    }
    figures.cpu.append(threadMilliseconds() - before);
    figures.wall.append(double(clock.nsecsElapsed()) / 1e6);
}

} // namespace

int main(int argc, char* argv[])
{
    WidgetBenchApp app(argc, argv);
    // Searches ignore case by the user's locale: a German one, as most users have.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    constexpr int count = 2000;

    FritzModel model;
    model.setHosts(household(count, 0));
    QSet<QString> watched;
    for (int i = 0; i < count; i += 10)
        watched.insert(model.hosts()[i].mac);
    model.setWatched(watched);
    NetworkTab tab(model, [](const QString&) {});
    tab.setFixedWidth(342);
    tab.show();
    if (!QTest::qWaitForWindowExposed(&tab))
        return 1;
    auto* search = tab.findChild<QLineEdit*>(QStringLiteral("search"));
    auto* list = tab.findChild<RowList*>(QStringLiteral("hosts"));
    PaintWatch watch;
    list->viewport()->installEventFilter(&watch);
    search->installEventFilter(&watch);
    QTest::qWait(50);

    // Typing and erasing searches that keep many rows, few rows and none.
    Figures keys;
    for (int round = 0; round < 5; ++round)
        for (const char* typed : {"10.0.1", "t-1", "02:00:00:00:0", "zz"}) {
            search->setFocus();
            for (const char* c = typed; *c; ++c)
                measure(keys, watch, [search, c] { QTest::keyClick(search, *c); });
            while (!search->text().isEmpty())
                measure(keys, watch, [search] { QTest::keyClick(search, Qt::Key_Backspace); });
        }

    // Polls with the list scrolled to its middle.
    Figures polls, addresses;
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    QTest::qWait(50);
    for (int round = 1; round <= 40; ++round) {
        const auto hosts = household(count, round);
        measure(polls, watch, [&model, &hosts] { model.setHosts(hosts); });
    }
    model.setHosts(household(count, 0));
    QTest::qWait(50);
    for (int round = 1; round <= 40; ++round) {
        const auto hosts = household(count, round, false);
        measure(addresses, watch, [&model, &hosts] { model.setHosts(hosts); });
    }

    QTextStream out(stdout);
    out << "Network tab, " << count << " devices, shown at 342 pt on the offscreen platform\n";
    keys.print(out, "Keystroke in the search field until the list is repainted", 16);
    polls.print(out, "Poll in which 10 % of the devices come or go, 4 % change address, until repainted", 5);
    addresses.print(out, "Poll in which 4 % of the devices change address, until repainted", 5);
    return 0;
}

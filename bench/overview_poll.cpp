// One poll applied to an open overview tab (offscreen, 342 wide) with a full rate history of
// 100 samples and 400 recorded days: the GUI thread's time from the model publishing the
// poll's values to the repainted window, for each traffic view.
// Arguments: the number of polls (300) and the one view to measure (0 live, 1 week, 2 volumes).
// Instructions per poll, where time is noisy (the pattern's leading * matches the anonymous
// namespace):
//   valgrind --tool=callgrind --toggle-collect='*publishPoll*' build/bench/bench_overview_poll 50 0
// then the total of callgrind_annotate divided by the polls. `callgrind_annotate --inclusive=yes`
// splits it: QGraphicsView::paintEvent is the chart's painting, XYChart::updateChart the line
// geometry after a replace.
#include "devmodes/SampleData.h"
#include "helpers/BenchClock.h"
#include "helpers/WidgetBenchApp.h"
#include "model/FritzModel.h"
#include "model/Settings.h"
#include "support/PaintCounter.h"
#include "ui/tabs/OverviewTab.h"
#include "ui/traffic/TrafficRules.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTextStream>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {

TrafficCounter::Days manyDays(const QDateTime& now)
{
    TrafficCounter::Days days;
    for (int back = 0; back < 400; ++back)
        days.insert(TrafficCounter::dayKey(now.addDays(-back)),
                    {(5 + back % 30) * 1e9, (1 + back % 7) * 1e8});
    return days;
}

// What one poll publishes, and the turns of the event loop that refresh and repaint the tab.
[[gnu::noinline]] void publishPoll(FritzModel& model, double down, double up, const TrafficCounter& traffic,
                                   QList<RateSample> history)
{
    model.setDownRate(down);
    model.setUpRate(up);
    model.setTotalRecv(model.totalRecv() + down / 8 * 3);
    model.setTotalSent(model.totalSent() + up / 8 * 3);
    model.setTraffic(traffic);
    model.setRateHistory(std::move(history));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    WidgetBenchApp app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const int rounds = args.size() > 1 ? args[1].toInt() : 300;
    const int onlyTab = args.size() > 2 ? args[2].toInt() : -1;

    FritzModel model;
    SampleData::fill(model);
    QDateTime now = QDateTime::currentDateTime();
    TrafficCounter::Days days = manyDays(now);
    model.setTraffic(TrafficCounter::withSampleDays(days));

    QTextStream out(stdout);
    out << "One poll applied to an open overview tab: 100 rate samples, 400 days, " << rounds << " polls\n";
    const char* names[] = {"Live", "7 Tage", "Volumen"};
    for (int tab = 0; tab < 3; ++tab) {
        if (onlyTab >= 0 && tab != onlyTab)
            continue;
        Settings::shared().setValue(TrafficRules::tabKey, tab);
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->addWidget(new OverviewTab(model));
        window.setFixedWidth(370);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return 1;
        QTest::qWait(50);

        QList<double> cpu, wall;
        const PaintCounter paints(&window);
        for (int round = 0; round < rounds; ++round) {
            // What one poll publishes: new rates, counters, a history moved by one sample and
            // today's volume grown.
            now = now.addSecs(3);
            const double down = 1e6 * (200 + 150 * std::sin(round / 7.0));
            const double up = 1e6 * (30 + 20 * std::sin(round / 5.0));
            QList<RateSample> history = model.rateHistory();
            history.removeFirst();
            history.append({.date = now, .down = down, .up = up});
            QList<double>& today = days[TrafficCounter::dayKey(now)];
            today[0] += down / 8 * 3;
            today[1] += up / 8 * 3;
            const TrafficCounter traffic = TrafficCounter::withSampleDays(days);

            QElapsedTimer clock;
            clock.start();
            const double before = threadMilliseconds();
            // The refresh runs on the next turn of the loop, the repaint on the one after.
            publishPoll(model, down, up, traffic, std::move(history));
            cpu.append(threadMilliseconds() - before);
            wall.append(double(clock.nsecsElapsed()) / 1e6);
        }
        out << "  " << names[tab] << ": GUI-thread CPU median " << median(cpu) << " ms, p95 "
            << percentile(cpu, 0.95) << " ms; wall median " << median(wall) << " ms, p95 "
            << percentile(wall, 0.95) << " ms; " << double(paints.paints()) / rounds
            << " widget paints per poll\n";
    }
    out << "  (aim: below 2 ms)\n";
    return 0;
}

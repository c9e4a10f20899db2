// pollHosts with 2,000 hosts from the fake router: how long the GUI thread works on one read
// (request handling, known-MAC bookkeeping, comparison with the previous list, publishing);
// parsing and sorting run on a worker thread and are shown apart. The presence notices go to a
// recording notification server on a private bus, as they cost what they cost on a desktop, but
// never reach one.
#include "helpers/BenchClock.h"
#include "model/HomeFixture.h"
#include "model/HostRules.h"
#include "support/NotificationRecorder.h"
#include "support/SettingsSandbox.h"

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QTextStream>

int main(int argc, char* argv[])
{
    SettingsSandbox sandbox;
    QApplication app(argc, argv);
    NotificationRecorder notices;
    if (!notices.isRunning())
        qFatal("no private bus for the notices");
    constexpr int count = 2000;
    constexpr int rounds = 15;

    HomeFixture f;
    FritzModel& model = f.model;
    // Every tenth host watched, so presence changes are looked up each round.
    for (int i = 0; i < count; i += 10)
        model.toggleWatch(NetHost{FakeHome::manyHosts(count, 0)[i].mac, {}, {}, false, {}, false});

    QList<double> cpu, wall, parse;
    for (int round = 0; round < rounds; ++round) {
        f.home.setHosts(FakeHome::manyHosts(count, round));
        QElapsedTimer clock;
        clock.start();
        const double before = threadMilliseconds();
        QCoro::waitFor(model.pollHosts());
        cpu.append(threadMilliseconds() - before);
        wall.append(double(clock.nsecsElapsed()) / 1e6);

        const auto document = FakeHome::hostListDocument(FakeHome::manyHosts(count, round + 1));
        const double start = threadMilliseconds();
        HostRules::read(XMLRecords::parse(document, QStringLiteral("Item")));
        parse.append(threadMilliseconds() - start);
    }
    if (model.hosts().size() != count)
        return 1;
    QTextStream(stdout) << "pollHosts, " << count << " hosts, median of " << rounds << " reads\n"
                        << "  GUI-thread CPU time per read: " << median(cpu) << " ms (aim: < 20 ms)\n"
                        << "  wall time per read:           " << median(wall) << " ms\n"
                        << "  parse + sort (worker thread): " << median(parse) << " ms\n"
                        << "  notices posted per read:      " << double(notices.notices().size()) / rounds
                        << "\n";
    return 0;
}

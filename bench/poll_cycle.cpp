// GUI-thread CPU time of poll cycles against an in-process fake router with a password: the median
// over 1,000 cycles in the loop's order (ticks 0 to 999: every cycle polls the internet status,
// every 10th the hosts, every 20th the authenticated data, the first the firmware), and the median
// of the cycles that load hosts and authenticated data. The cycles run back to back, with warm
// caches and no D-Bus: a lower bound for the model's own work. Beside it the resident size every
// 100 cycles (the fake router's included), which must stay flat. What the running program pays
// per cycle, and its memory at rest, are measured by bench/program.sh.
#include "fakerouter/FakeHome.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "helpers/BenchClock.h"
#include "model/FritzModel.h"
#include "router/TR064Client.h"
#include "support/SettingsSandbox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cstdio>

namespace {

QCoro::Task<> quitAfter(QCoro::Task<> task, bool& done, QEventLoop& loop)
{
    co_await task;
    done = true;
    loop.quit();
}

// GUI-thread CPU time until the task has ended; waiting for the router costs none.
long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLong() * 4 : 0;
}

double cpuUntilDone(QCoro::Task<> task)
{
    QEventLoop loop;
    bool done = false;
    const double start = threadMilliseconds();
    quitAfter(std::move(task), done, loop);
    if (!done)
        loop.exec();
    return threadMilliseconds() - start;
}

QCoro::Task<> describe(FritzModel& model)
{
    co_await model.loadDeviceInfo();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    SettingsSandbox settings;
    FakeRouter router;
    if (!router.start())
        qFatal("the fake router cannot listen");
    router.useForClients();
    FakeScenario scenario(router);
    FakeHome home(router);
    home.fillWithSamples();

    // The sample-data password stands in for a stored one, so no secret service is needed.
    FritzModel::sampleMode = true;
    scenario.setCredentials(QStringLiteral("admin"), FritzModel::shared().password());
    FritzModel& model = FritzModel::shared();
    // A client as restart() builds it, without the poll loop: the cycles below are the only ones.
    model.useClient(std::shared_ptr<TR064Client>(
        new TR064Client(QStringLiteral("127.0.0.1"), QStringLiteral("admin"), model.password()),
        [](TR064Client* client) { client->deleteLater(); }));
    cpuUntilDone(describe(model));

    QList<double> cpu;
    QList<double> authenticatedCpu;
    QList<long> resident{residentKiB()};
    for (qint64 tick = 0; tick < 1000; ++tick) {
        cpu << cpuUntilDone(model.pollCycle(FritzModel::pollPlan(tick, true)));
        if (FritzModel::pollPlan(tick, true).authenticated)
            authenticatedCpu << cpu.last();
        router.clearRequests(); // the fake router's log is no part of the program
        if ((tick + 1) % 100 == 0)
            resident << residentKiB();
    }
    if (model.reachable() != true)
        qFatal("the cycles did not reach the fake router");

    std::printf("poll cycle, GUI-thread CPU: median %.3f ms, slowest %.3f ms (%lld cycles)\n", median(cpu),
                *std::ranges::max_element(cpu), qlonglong(cpu.size()));
    std::printf("cycle with hosts and authenticated data: median %.3f ms (%lld cycles)\n",
                median(authenticatedCpu), qlonglong(authenticatedCpu.size()));
    std::printf("resident KiB at the start and after every 100 cycles:");
    for (const long kib : resident)
        std::printf(" %ld", kib);
    std::printf("\n");
    return 0;
}

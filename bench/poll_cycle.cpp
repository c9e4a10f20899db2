// GUI-thread CPU time of poll cycles against the fake router with a password: the median over
// 1,000 cycles in the loop's order (ticks 0 to 999: every cycle polls the internet status, every
// 10th the hosts, every 20th the authenticated data, the first the firmware), and the median of
// the cycles that load hosts and authenticated data; then the resident memory after 10 cycles
// compared with after 1,000 (no growth wanted). The cycles run back to back instead of 3 s apart.
#include "fakerouter/FakeHome.h"
#include "fakerouter/FakeRouter.h"
#include "fakerouter/FakeScenario.h"
#include "model/FritzModel.h"
#include "support/SettingsSandbox.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

QCoro::Task<> cycle(FritzModel& model, qint64 tick, QEventLoop& loop)
{
    co_await model.pollCycle(FritzModel::pollPlan(tick, true));
    loop.quit();
}

// GUI-thread CPU time of one cycle; waiting for the router costs none.
double runCycle(FritzModel& model, qint64 tick)
{
    QEventLoop loop;
    const double start = threadCpuMs();
    cycle(model, tick, loop);
    loop.exec();
    return threadCpuMs() - start;
}

double median(QList<double> values)
{
    std::ranges::sort(values);
    return values.at(values.size() / 2);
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
    model.setHost(QStringLiteral("127.0.0.1"));
    model.setUser(QStringLiteral("admin"));
    model.restart();

    QList<double> cpu;
    QList<double> authenticatedCpu;
    double residentAfter10 = 0;
    for (qint64 tick = 0; tick < 1000; ++tick) {
        cpu << runCycle(model, tick);
        if (FritzModel::pollPlan(tick, true).authenticated)
            authenticatedCpu << cpu.last();
        router.clearRequests(); // the fake router's log is no part of the program
        if (tick == 9)
            residentAfter10 = residentMiB();
    }
    const double residentAfter1000 = residentMiB();
    if (model.reachable() != true)
        qFatal("the cycles did not reach the fake router");

    std::printf("poll cycle, GUI-thread CPU: median %.3f ms, slowest %.3f ms (%lld cycles)\n", median(cpu),
                *std::ranges::max_element(cpu), qlonglong(cpu.size()));
    std::printf("cycle with hosts and authenticated data: median %.3f ms (%lld cycles)\n",
                median(authenticatedCpu), qlonglong(authenticatedCpu.size()));
    std::printf("resident memory: %.1f MiB after 10 cycles, %.1f MiB after 1000 (%+.1f MiB)\n",
                residentAfter10, residentAfter1000, residentAfter1000 - residentAfter10);
    return 0;
}

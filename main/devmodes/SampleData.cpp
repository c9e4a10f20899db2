/*
 * Fills the model with a fixed fictional household for the screenshots. The rate history, daily
 * traffic and outages are computed relative to the current time; calls, messages, hosts, WLANs and
 * smart-home devices are literal lists. ringSampleCall() puts one incoming ringing call into the
 * live calls and makes it the active one. missSampleCall() then marks that same call as ended, so
 * it has an effect only after ringSampleCall().
 */
#include "devmodes/SampleData.h"

#include "model/FritzModel.h"

#include <QtMath>

using namespace Qt::StringLiterals;

namespace SampleData {
namespace {
const QString callerName = u"Lena Hoffmann"_s;
const QString callerNumber = u"030 4829175"_s;

// Builds 100 samples spaced 3 s apart, ending 3 s before now (i = 0 lies 300 s back). The download
// curve is two sines plus a step of 120 from sample 71 on. Both curves are clamped at zero and
// scaled by 1e6: for example, i = 0 gives down 180e6 and up 25e6 + 15e6·sin 1 ≈ 37.6e6.
QList<RateSample> rateSamples(const QDateTime& now)
{
    QList<RateSample> samples;
    for (int i = 0; i < 100; ++i) {
        const double down = 180 + 140 * std::sin(i / 9.0) + 60 * std::sin(i / 2.3) + (i >= 71 ? 120 : 0);
        const double up = 25 + 15 * std::sin(i / 6.0 + 1) + 8 * std::sin(i / 1.7);
        samples.append({.date = now.addSecs(qint64(i - 100) * 3),
                        .down = 1e6 * std::max(0.0, down),
                        .up = 1e6 * std::max(0.0, up)});
    }
    return samples;
}

// Covers fourteen days back from today (k = 0). Each day's pair holds the table value times 1e9
// and 0.14 of that, so 18.2 gives 18.2e9 and 2.548e9. withSampleDays() turns the map into the
// counter.
TrafficCounter trafficDays(const QDateTime& now)
{
    static constexpr double volumes[] = {18.2, 24.5, 11.9, 31.4, 22.0, 38.7, 27.3,
                                         15.6, 20.1, 29.8, 9.4,  33.0, 26.2, 19.9};
    TrafficCounter::Days days;
    for (int k = 0; k < 14; ++k) {
        const double v = volumes[k];
        days.insert(TrafficCounter::dayKey(now.addDays(-k)), {v * 1e9, v * 0.14 * 1e9});
    }
    return TrafficCounter::withSampleDays(std::move(days));
}

// The MAC ends in n as two hex digits and the address in n as a decimal, so n = 21 gives ...:15
// and .21. guest defaults to false.
NetHost host(int n, const QString& name, bool active, const QString& iface, bool guest = false)
{
    return {.mac = QString::asprintf("02:00:00:00:00:%02X", n),
            .ip = u"192.168.178."_s + QString::number(n),
            .name = name,
            .active = active,
            .iface = iface,
            .guest = guest};
}
} // namespace

void fill(FritzModel& m)
{
    const QDateTime now = QDateTime::currentDateTime();
    m.setModelName(u"FRITZ!Box 5590 Fiber"_s);
    m.setFirmware(u"8.25"_s);
    m.setReachable(true);
    m.setOnlineState(true);
    m.setConnectionStatus(u"Connected"_s);
    m.setUptime(277200);
    m.setExternalIP(u"203.0.113.42"_s);
    m.setAccessType(u"Fiber"_s);
    m.setMaxDown(1e9);
    m.setMaxUp(5e8);
    m.setDownRate(312e6);
    m.setUpRate(41e6);
    m.setTotalRecv(1.84e12);
    m.setTotalSent(2.6e11);
    m.setRateHistory(rateSamples(now));
    m.setTraffic(trafficDays(now));
    m.setMonitorState(CallMonitor::State::connected());
    m.setUpdateVersion(u"8.30"_s);
    // Two past outages relative to now: one lasts 120 s, the other 640 s.
    m.setOutages({{.start = now.addSecs(-176400), .end = now.addSecs(-176280)},
                  {.start = now.addSecs(-777600), .end = now.addSecs(-776960)}});
    // Each call entry has a fixed date text rather than one derived from now, so the list is the
    // same on every run.
    m.setRecentCalls({
        {.kind = CallEntry::Kind::Missed,
         .name = callerName,
         .number = callerNumber,
         .date = u"14.11.26 18:42"_s,
         .duration = u"0:00"_s},
        {.kind = CallEntry::Kind::Incoming,
         .name = u"Praxis Dr. Albers"_s,
         .number = u"040 6617208"_s,
         .date = u"14.11.26 11:05"_s,
         .duration = u"0:04"_s},
        {.kind = CallEntry::Kind::Outgoing,
         .number = u"0171 5550123"_s,
         .date = u"13.11.26 19:30"_s,
         .duration = u"0:12"_s},
        {.kind = CallEntry::Kind::Incoming,
         .name = u"Mama"_s,
         .number = u"089 3318842"_s,
         .date = u"13.11.26 17:12"_s,
         .duration = u"0:23"_s},
        {.kind = CallEntry::Kind::Rejected,
         .number = u"0900 5550199"_s,
         .date = u"12.11.26 14:01"_s,
         .duration = u"0:00"_s},
        {.kind = CallEntry::Kind::Outgoing,
         .name = u"Trattoria Da Marco"_s,
         .number = u"040 2290471"_s,
         .date = u"12.11.26 12:15"_s,
         .duration = u"0:02"_s},
    });
    m.setTamMessages({
        {.tam = 0,
         .index = 3,
         .name = callerName,
         .number = callerNumber,
         .date = u"14.11.26 18:43"_s,
         .duration = u"0:32"_s,
         .isNew = true},
        {.tam = 0,
         .index = 2,
         .number = u"0221 4471930"_s,
         .date = u"11.11.26 09:15"_s,
         .duration = u"0:18"_s,
         .isNew = false},
    });
    m.setPhones({u"Wohnzimmer"_s, u"Küche"_s, u"Büro"_s});
    // Eight active hosts, only host 5 with the guest flag, and two inactive ones.
    m.setHosts({
        host(20, u"MacBook-Pro"_s, true, u"802.11"_s),
        host(21, u"iPhone-von-Jonas"_s, true, u"802.11"_s),
        host(22, u"iPad"_s, true, u"802.11"_s),
        host(10, u"NAS"_s, true, u"Ethernet"_s),
        host(30, u"Fernseher"_s, true, u"Ethernet"_s),
        host(40, u"Drucker"_s, true, u"802.11"_s),
        host(41, u"Saugroboter"_s, true, u"802.11"_s),
        host(5, u"Smartphone-Gast"_s, true, u"802.11"_s, true),
        host(25, u"Gaming-PC"_s, false, u"Ethernet"_s),
        host(31, u"Spielkonsole"_s, false, u"Ethernet"_s),
    });
    // Watches the MAC that host(21, ...) produces.
    m.setWatched({u"02:00:00:00:00:15"_s});
    m.setWlans({
        {.id = 1, .ssid = u"Zuhause"_s, .enabled = true, .band = u"2,4 GHz"_s, .isGuest = false},
        {.id = 2, .ssid = u"Zuhause"_s, .enabled = true, .band = u"5 GHz"_s, .isGuest = false},
        {.id = 3, .ssid = u"Zuhause-Gast"_s, .enabled = true, .band = u"Gastzugang"_s, .isGuest = true},
    });
    const QString energy200 = u"FRITZ!Smart Energy 200"_s;
    const QString thermo301 = u"FRITZ!Smart Thermo 301"_s;
    m.setSmartDevices({
        {.ain = u"1"_s,
         .name = u"Steckdose Wohnzimmer"_s,
         .product = energy200,
         .present = true,
         .switchState = u"ON"_s,
         .power = 63.4,
         .energy = 12480,
         .temperature = 21.5},
        {.ain = u"2"_s,
         .name = u"Kaffeemaschine"_s,
         .product = energy200,
         .present = true,
         .switchState = u"OFF"_s,
         .power = 0,
         .energy = 3210,
         .temperature = 22.0},
        {.ain = u"3"_s,
         .name = u"Heizung Bad"_s,
         .product = thermo301,
         .present = true,
         .hkrIs = 20.5,
         .hkrSet = 22.0},
        {.ain = u"4"_s,
         .name = u"Heizung Büro"_s,
         .product = thermo301,
         .present = true,
         .hkrIs = 19.0,
         .hkrSet = 19.5},
        {.ain = u"5"_s,
         .name = u"Gartenlicht"_s,
         .product = u"FRITZ!Smart Energy 210"_s,
         .present = false,
         .switchState = u"OFF"_s},
    });
}

void ringSampleCall(FritzModel& m)
{
    LiveCall call{.id = u"1"_s,
                  .direction = LiveCall::Direction::Incoming,
                  .number = callerNumber,
                  .name = callerName,
                  .location = u"Berlin"_s,
                  .ownNumber = u"040 7712345"_s,
                  .phase = LiveCall::Phase::ringing()};
    // The map key and the active id both use the call's own id, which missSampleCall() looks up
    // again.
    m.setLiveCalls({{call.id, call}});
    m.setActiveCallID(call.id);
}

void missSampleCall(FritzModel& m)
{
    auto calls = m.liveCalls();
    // Works on a copy and writes it back only when the call exists; without an earlier
    // ringSampleCall() nothing changes.
    if (const auto it = calls.find(u"1"_s); it != calls.end()) {
        it->phase = LiveCall::Phase::ended(true);
        m.setLiveCalls(std::move(calls));
    }
}

} // namespace SampleData

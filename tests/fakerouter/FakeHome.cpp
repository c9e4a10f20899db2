/*
 * Simulates a home network behind the fake router. It registers SOAP action handlers and a
 * host-list GET route on a FakeRouter, and keeps the data they answer from in one State shared
 * through a shared_ptr. Each handler registered through answer locks that state and records its
 * arguments for calls. While fail is in effect for an action, the handler returns the configured
 * UPnP fault instead of its normal answer. Tests fill the state with the setters or
 * fillWithSamples, inject and clear failures with fail and heal, and read back what the client
 * sent with calls.
 */
#include "fakerouter/FakeHome.h"

using Arguments = FakeRouter::Arguments;
using SoapAnswer = FakeRouter::SoapAnswer;

// Owned through a shared_ptr so that handlers capturing it keep it alive. The mutex guards every
// field against handlers and setters touching it at once.
struct FakeHome::State
{
    QMutex lock;
    // Starts as a valid empty list document, so the GET route answers before setHosts is ever
    // called.
    QByteArray hostList = hostListDocument({});
    int hostListStatus = 200;
    QList<WLAN> wlans;
    QList<Leaves> devices;
    QString update;
    QString deviceLog;
    QMap<QString, QString> failing;        // controlURL#action -> UPnP code
    QMap<QString, QList<Arguments>> calls; // controlURL#action -> arguments
};

namespace {

// Joins the control URL and action into the map key; /a plus GetInfo gives /a#GetInfo.
QString key(const QString& controlURL, const QString& action)
{
    return controlURL + u'#' + action;
}

// Linear search by name; a missing name gives an empty string.
QString leaf(const FakeHome::Leaves& leaves, const QString& name)
{
    for (const auto& [n, v] : leaves) {
        if (n == name)
            return v;
    }
    return {};
}

// Updates the first matching leaf in place so the order is kept, or appends a new leaf at the end.
void setLeaf(FakeHome::Leaves& leaves, const QString& name, const QString& value)
{
    for (auto& [n, v] : leaves) {
        if (n == name) {
            v = value;
            return;
        }
    }
    leaves.append({name, value});
}

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

FakeHome::FakeHome(FakeRouter& router) : m_router(router), m_state(std::make_shared<State>())
{
    // The returned path leads to the GET route registered just below.
    answer(router, hostsURL, QStringLiteral("X_AVM-DE_GetHostListPath"), [](State&, const Arguments&) {
        return SoapAnswer{
            {{QStringLiteral("NewX_AVM-DE_HostListPath"), hostListPath + QStringLiteral("?sid=f00d")}}};
    });
    answer(router, hostsURL, QStringLiteral("X_AVM-DE_WakeOnLANByMACAddress"),
           [](State&, const Arguments&) { return SoapAnswer{}; });
    // Registered with onGet directly rather than through answer, so host-list downloads are never
    // recorded in calls and never hit by fail. setHostListStatus is the way to make them fail.
    router.onGet(hostListPath, [state = m_state](const FakeRouter::Request&) {
        QMutexLocker locker(&state->lock);
        if (state->hostListStatus != 200)
            return FakeRouter::Response{state->hostListStatus, "<html>error</html>", "text/html"};
        return FakeRouter::Response{200, state->hostList};
    });

    answer(router, homeautoURL, QStringLiteral("GetGenericDeviceInfos"),
           [](State& state, const Arguments& in) {
               bool ok = false;
               // NewIndex must parse as an integer within 0 to devices-1; with 4 devices, both 4
               // and x give fault 713.
               const int index = in.value(QStringLiteral("NewIndex")).toInt(&ok);
               if (!ok || index < 0 || index >= state.devices.size())
                   return SoapAnswer::fault(QStringLiteral("713")); // SpecifiedArrayIndexInvalid
               return SoapAnswer{state.devices[index]};
           });
    answer(router, homeautoURL, QStringLiteral("SetSwitch"), [](State& state, const Arguments& in) {
        for (auto& device : state.devices) {
            // Finds the device by AIN and stores the requested switch state as given, without
            // checking its value.
            if (leaf(device, QStringLiteral("NewAIN")) == in.value(QStringLiteral("NewAIN"))) {
                setLeaf(device, QStringLiteral("NewSwitchState"), in.value(QStringLiteral("NewSwitchState")));
                return SoapAnswer{};
            }
        }
        return SoapAnswer::fault(QStringLiteral("714")); // NoSuchEntryInArray
    });

    answer(router, userInterfaceURL, QStringLiteral("GetInfo"), [](State& state, const Arguments&) {
        // An empty update string means no update: NewUpgradeAvailable is 0 and no version leaf is
        // sent.
        SoapAnswer out{{{QStringLiteral("NewUpgradeAvailable"), flag(!state.update.isEmpty())}}};
        if (!state.update.isEmpty())
            out.leaves.append({QStringLiteral("NewX_AVM-DE_Version"), state.update});
        return out;
    });
    answer(router, deviceInfoURL, QStringLiteral("GetDeviceLog"), [](State& state, const Arguments&) {
        return SoapAnswer{{{QStringLiteral("NewDeviceLog"), state.deviceLog}}};
    });
    // ForceTermination answers with an empty reply on both connection services.
    for (const auto& url : {pppURL, ipURL})
        answer(router, url, QStringLiteral("ForceTermination"),
               [](State&, const Arguments&) { return SoapAnswer{}; });
    answer(router, deviceConfigURL, QStringLiteral("Reboot"),
           [](State&, const Arguments&) { return SoapAnswer{}; });
}

void FakeHome::answer(FakeRouter& router, const QString& controlURL, const QString& action,
                      std::function<SoapAnswer(State&, const Arguments&)> handler)
{
    router.onSoap(controlURL, action,
                  [state = m_state, name = key(controlURL, action), handler](const Arguments& in) {
                      QMutexLocker locker(&state->lock);
                      // Arguments are recorded before the failure check, so failed calls also show
                      // up in calls.
                      state->calls[name].append(in);
                      const auto failing = state->failing.constFind(name);
                      if (failing != state->failing.cend())
                          return SoapAnswer::fault(*failing);
                      // The handler runs with the lock held and may read and change state
                      // directly. It must not call FakeHome methods that lock again, because
                      // QMutex is not recursive.
                      return handler(*state, in);
                  });
}

void FakeHome::fillWithSamples()
{
    setHosts(
        {{QStringLiteral("3C:A6:2F:00:00:01"), QStringLiteral("192.168.178.20"), QStringLiteral("Laptop")},
         {QStringLiteral("3C:A6:2F:00:00:02"), QStringLiteral("192.168.178.21"), QStringLiteral("Fernseher"),
          false},
         {QStringLiteral("3C:A6:2F:00:00:03"), QStringLiteral("192.168.179.5"), QStringLiteral("Besuch"),
          true, QStringLiteral("802.11"), true}});
    setWLANs({{QStringLiteral("Zuhause"), true, QStringLiteral("2400"), QStringLiteral("11i"),
               QStringLiteral("geheim;1")},
              {QStringLiteral("Zuhause 5"), true, QStringLiteral("5000"), QStringLiteral("11i"),
               QStringLiteral("geheim;1")},
              {QStringLiteral("Gäste"), false, QStringLiteral("2400"), QStringLiteral("11i"),
               QStringLiteral("willkommen")}});
    // Smart devices use one of each leaf builder; the thermostat takes tenths of a degree, so 195
    // and 215 stand for 19.5 and 21.5.
    setSmartDevices(
        {plug(QStringLiteral("11657 0272633"), QStringLiteral("Kaffeemaschine"), true, 123400, 5678),
         thermostat(QStringLiteral("09995 0123456"), QStringLiteral("Bad"), 195, 215),
         sensor(QStringLiteral("09995 0999999"), QStringLiteral("Keller"), 123),
         absentDevice(QStringLiteral("11657 0000001"), QStringLiteral("Garten"))});
    setDeviceLog(QStringLiteral("16.12.26 10:00:01 Anmeldung an der FRITZ!Box-Benutzeroberfläche.\n"
                                "16.12.26 09:00:00 Internetverbindung wurde erfolgreich hergestellt.\n"));
}

QList<FakeHome::Host> FakeHome::manyHosts(int count, int round)
{
    QList<Host> hosts;
    // The MAC spells i as three hex bytes, so i = 258 gives 02:00:00:00:01:02. IPs run
    // 10.0.(i/250).(i%250+2), keeping the last octet within 2 to 251. Names are shuffled by
    // multiplying by 7919 modulo count. Every third host is inactive, with round shifting which
    // ones, and every tenth host is a guest.
    for (int i = 0; i < count; ++i) {
        hosts.append({QStringLiteral("02:00:00:%1:%2:%3")
                          .arg(i >> 16 & 0xff, 2, 16, QLatin1Char('0'))
                          .arg(i >> 8 & 0xff, 2, 16, QLatin1Char('0'))
                          .arg(i & 0xff, 2, 16, QLatin1Char('0')),
                      QStringLiteral("10.0.%1.%2").arg(i / 250).arg(i % 250 + 2),
                      QStringLiteral("Gerät-%1").arg((i * 7919) % count), (i + round) % 3 != 0,
                      QStringLiteral("802.11"), i % 10 == 0});
    }
    return hosts;
}

QByteArray FakeHome::hostListDocument(const QList<Host>& hosts)
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<List>\n");
    // Empty values leave their element out, and values are HTML-escaped so names holding < or &
    // stay valid XML. The flag elements always produce 0 or 1, so Active and X_AVM-DE_Guest are
    // present on every item.
    const auto element = [&](const QString& name, const QString& value) {
        if (!value.isEmpty())
            xml += QStringLiteral("<%1>%2</%1>").arg(name, value.toHtmlEscaped());
    };
    for (const auto& host : hosts) {
        xml += QStringLiteral("<Item>");
        element(QStringLiteral("MACAddress"), host.mac);
        element(QStringLiteral("IPAddress"), host.ip);
        element(QStringLiteral("HostName"), host.name);
        element(QStringLiteral("Active"), flag(host.active));
        element(QStringLiteral("InterfaceType"), host.iface);
        element(QStringLiteral("X_AVM-DE_Guest"), flag(host.guest));
        xml += QStringLiteral("</Item>\n");
    }
    return (xml + QStringLiteral("</List>\n")).toUtf8();
}

void FakeHome::setHosts(const QList<Host>& hosts)
{
    setHostListDocument(hostListDocument(hosts));
}

void FakeHome::setHostListDocument(const QByteArray& document)
{
    QMutexLocker locker(&m_state->lock);
    m_state->hostList = document;
}

void FakeHome::setHostListStatus(int status)
{
    QMutexLocker locker(&m_state->lock);
    m_state->hostListStatus = status;
}

void FakeHome::setWLANs(const QList<WLAN>& wlans)
{
    {
        QMutexLocker locker(&m_state->lock);
        m_state->wlans = wlans;
    }
    // Numbering starts at 1: network n answers on wlanURL(n) from wlans[n-1].
    for (int n = 1; n <= wlans.size(); ++n) {
        answer(m_router, wlanURL(n), QStringLiteral("GetInfo"), [n](State& state, const Arguments&) {
            const WLAN& wlan = state.wlans[n - 1];
            SoapAnswer out{{{QStringLiteral("NewEnable"), flag(wlan.enabled)},
                            {QStringLiteral("NewSSID"), wlan.ssid},
                            {QStringLiteral("NewBeaconType"), wlan.beaconType}}};
            // The band leaf is sent only when a band is set.
            if (!wlan.band.isEmpty())
                out.leaves.append({QStringLiteral("NewX_AVM-DE_FrequencyBand"), wlan.band});
            return out;
        });
        answer(m_router, wlanURL(n), QStringLiteral("SetEnable"), [n](State& state, const Arguments& in) {
            // Only the exact string 1 turns a network on; any other value turns it off.
            state.wlans[n - 1].enabled = in.value(QStringLiteral("NewEnable")) == QLatin1String("1");
            return SoapAnswer{};
        });
        answer(m_router, wlanURL(n), QStringLiteral("GetSecurityKeys"), [n](State& state, const Arguments&) {
            // The WEP key leaf is always present and always empty.
            return SoapAnswer{{{QStringLiteral("NewKeyPassphrase"), state.wlans[n - 1].passphrase},
                               {QStringLiteral("NewWEPKey0"), QString()}}};
        });
    }
}

QList<FakeHome::WLAN> FakeHome::wlans() const
{
    QMutexLocker locker(&m_state->lock);
    return m_state->wlans;
}

void FakeHome::setSmartDevices(const QList<Leaves>& devices)
{
    QMutexLocker locker(&m_state->lock);
    m_state->devices = devices;
}

FakeHome::Leaves FakeHome::plug(const QString& ain, const QString& name, bool on, int centiwatts,
                                int wattHours)
{
    // Power and energy pass through unchanged as decimal strings, while the other leaves are fixed
    // for this product.
    return {{QStringLiteral("NewAIN"), ain},
            {QStringLiteral("NewDeviceName"), name},
            {QStringLiteral("NewProductName"), QStringLiteral("FRITZ!DECT 200")},
            {QStringLiteral("NewPresent"), QStringLiteral("CONNECTED")},
            {QStringLiteral("NewSwitchIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewSwitchState"), on ? QStringLiteral("ON") : QStringLiteral("OFF")},
            {QStringLiteral("NewMultimeterIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewMultimeterPower"), QString::number(centiwatts)},
            {QStringLiteral("NewMultimeterEnergy"), QString::number(wattHours)},
            {QStringLiteral("NewTemperatureIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewTemperatureCelsius"), QStringLiteral("215")},
            {QStringLiteral("NewHkrIsEnabled"), QStringLiteral("DISABLED")}};
}

FakeHome::Leaves FakeHome::thermostat(const QString& ain, const QString& name, int isTenths, int setTenths,
                                      const QString& valve)
{
    // The current temperature fills both the temperature leaf and the HKR current leaf; valve is
    // passed through as given.
    return {{QStringLiteral("NewAIN"), ain},
            {QStringLiteral("NewDeviceName"), name},
            {QStringLiteral("NewProductName"), QStringLiteral("FRITZ!DECT 301")},
            {QStringLiteral("NewPresent"), QStringLiteral("CONNECTED")},
            {QStringLiteral("NewSwitchIsEnabled"), QStringLiteral("DISABLED")},
            {QStringLiteral("NewMultimeterIsEnabled"), QStringLiteral("DISABLED")},
            {QStringLiteral("NewTemperatureIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewTemperatureCelsius"), QString::number(isTenths)},
            {QStringLiteral("NewHkrIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewHkrIsTemperature"), QString::number(isTenths)},
            {QStringLiteral("NewHkrSetVentilStatus"), valve},
            {QStringLiteral("NewHkrSetTemperature"), QString::number(setTenths)}};
}

FakeHome::Leaves FakeHome::sensor(const QString& ain, const QString& name, int tenths)
{
    return {{QStringLiteral("NewAIN"), ain},
            {QStringLiteral("NewDeviceName"), name},
            {QStringLiteral("NewProductName"), QStringLiteral("FRITZ!DECT 440")},
            {QStringLiteral("NewPresent"), QStringLiteral("CONNECTED")},
            {QStringLiteral("NewTemperatureIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewTemperatureCelsius"), QString::number(tenths)}};
}

FakeHome::Leaves FakeHome::absentDevice(const QString& ain, const QString& name)
{
    // Reported as DISCONNECTED and carries no readings, only the enabled flags.
    return {{QStringLiteral("NewAIN"), ain},
            {QStringLiteral("NewDeviceName"), name},
            {QStringLiteral("NewProductName"), QStringLiteral("FRITZ!DECT 200")},
            {QStringLiteral("NewPresent"), QStringLiteral("DISCONNECTED")},
            {QStringLiteral("NewSwitchIsEnabled"), QStringLiteral("ENABLED")},
            {QStringLiteral("NewMultimeterIsEnabled"), QStringLiteral("ENABLED")}};
}

void FakeHome::setUpdate(const QString& version)
{
    QMutexLocker locker(&m_state->lock);
    // An empty version withdraws the update again.
    m_state->update = version;
}

void FakeHome::setDeviceLog(const QString& log)
{
    QMutexLocker locker(&m_state->lock);
    m_state->deviceLog = log;
}

void FakeHome::fail(const QString& controlURL, const QString& action, const QString& code)
{
    QMutexLocker locker(&m_state->lock);
    // Until heal, the action answers with this UPnP fault code instead of its normal answer; a
    // second fail for the same action replaces the code.
    m_state->failing.insert(key(controlURL, action), code);
}

void FakeHome::heal(const QString& controlURL, const QString& action)
{
    QMutexLocker locker(&m_state->lock);
    // Healing an action that is not failing has no effect.
    m_state->failing.remove(key(controlURL, action));
}

QList<Arguments> FakeHome::calls(const QString& controlURL, const QString& action) const
{
    QMutexLocker locker(&m_state->lock);
    // An action that was never called gives an empty list.
    return m_state->calls.value(key(controlURL, action));
}

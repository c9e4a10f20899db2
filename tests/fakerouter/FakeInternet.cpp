/*
 * Serves the internet-gateway SOAP actions from one shared, lock-guarded State and publishes a
 * fixed device description. The constructor registers three routes; each handler holds a copy of
 * the shared pointer and the list of leaf names it reports. On every request State::answer builds
 * the leaves from the current link flag and value table, so setLinkUp and setValue affect the next
 * answer without registering anything again. deviceDescription assembles its XML from per-service
 * fragments, nested into a root device, a LAN device and a WAN device.
 */
#include "fakerouter/FakeInternet.h"

#include "fakerouter/FakeRouter.h"

#include <QHash>
#include <QMutex>
#include <QStringList>

using namespace Qt::StringLiterals;

struct FakeInternet::State
{
    // Guards up and values: answer takes it on the router's thread, and the setters take it on the
    // test's thread.
    QMutex lock;
    bool up = true;
    // Default leaf values. A name without an entry here is left out of every answer, unless it is
    // one of the link-derived names handled in answer.
    QHash<QString, QString> values{
        {u"NewByteReceiveRate"_s, u"125000"_s},
        {u"NewByteSendRate"_s, u"25000"_s},
        {u"NewX_AVM_DE_Layer1DownstreamMaxBitRate64"_s, u"250000000"_s},
        {u"NewX_AVM_DE_Layer1UpstreamMaxBitRate64"_s, u"40000000"_s},
        {u"NewX_AVM_DE_TotalBytesReceived64"_s, u"987654321000"_s},
        {u"NewX_AVM_DE_TotalBytesSent64"_s, u"123456789000"_s},
        {u"NewX_AVM_DE_WANAccessType"_s, u"DSL"_s},
        {u"NewUptime"_s, u"86400"_s},
        {u"NewExternalIPAddress"_s, u"203.0.113.7"_s},
    };

    // Answers the requested names in their given order. NewConnectionStatus always comes from the
    // link flag, so setValue cannot change it. While the link is down, NewUptime reads "0" and
    // NewExternalIPAddress is an empty leaf, whatever the table holds. Any other name is emitted
    // only if values has it, so with the defaults GetStatusInfo returns two leaves:
    // NewLastConnectionError has no entry.
    FakeRouter::SoapAnswer answer(const QStringList& names)
    {
        QMutexLocker locker(&lock);
        FakeRouter::SoapAnswer answer;
        for (const QString& name : names) {
            if (name == u"NewConnectionStatus"_s)
                answer.leaves.append({name, up ? u"Connected"_s : u"Disconnected"_s});
            else if (!up && (name == u"NewUptime"_s || name == u"NewExternalIPAddress"_s))
                answer.leaves.append({name, name == u"NewUptime"_s ? u"0"_s : QString()});
            else if (values.contains(name))
                answer.leaves.append({name, values.value(name)});
        }
        return answer;
    }
};

FakeInternet::FakeInternet(FakeRouter& router) : m_state(std::make_shared<State>())
{
    // The lambda uses router by reference only inside the constructor. Each handler copies the
    // shared state pointer, so the state lives as long as the router keeps the route, even after
    // this object is gone.
    const auto route = [&](const QString& control, const QString& action, const QStringList& names) {
        router.onSoap(control, action, [state = m_state, names](const FakeRouter::Arguments&) {
            return state->answer(names);
        });
    };
    // All three routes sit under "/igdupnp/", which the router serves without Digest
    // authentication.
    route(u"/igdupnp/control/WANCommonIFC1"_s, u"GetAddonInfos"_s,
          {u"NewByteSendRate"_s, u"NewByteReceiveRate"_s, u"NewX_AVM_DE_TotalBytesSent64"_s,
           u"NewX_AVM_DE_TotalBytesReceived64"_s, u"NewX_AVM_DE_Layer1UpstreamMaxBitRate64"_s,
           u"NewX_AVM_DE_Layer1DownstreamMaxBitRate64"_s, u"NewX_AVM_DE_WANAccessType"_s});
    route(u"/igdupnp/control/WANIPConn1"_s, u"GetStatusInfo"_s,
          {u"NewConnectionStatus"_s, u"NewLastConnectionError"_s, u"NewUptime"_s});
    route(u"/igdupnp/control/WANIPConn1"_s, u"GetExternalIPAddress"_s, {u"NewExternalIPAddress"_s});
    router.setDocument(u"/tr64desc.xml"_s, deviceDescription());
}

void FakeInternet::setLinkUp(bool up)
{
    QMutexLocker locker(&m_state->lock);
    m_state->up = up;
}

void FakeInternet::setValue(const QString& name, std::optional<QString> value)
{
    QMutexLocker locker(&m_state->lock);
    // A present value inserts or replaces the entry. An empty optional removes it, and answer then
    // omits that leaf.
    if (value)
        m_state->values.insert(name, *value);
    else
        m_state->values.remove(name);
}

namespace {
// Builds one service element whose control and event URLs are "/upnp/control/<control>" and whose
// SCPD is "/<control>SCPD.xml". For "hosts" that gives "/upnp/control/hosts" and "/hostsSCPD.xml".
QString service(const QString& type, const QString& id, const QString& control)
{
    return u"<service><serviceType>urn:dslforum-org:service:%1</serviceType>"
           "<serviceId>urn:%2</serviceId><controlURL>/upnp/control/%3</controlURL>"
           "<eventSubURL>/upnp/control/%3</eventSubURL><SCPDURL>/%3SCPD.xml</SCPDURL></service>\n"_s.arg(
               type, id, control);
}
} // namespace

QByteArray FakeInternet::deviceDescription()
{
    QString xml = u"<?xml version=\"1.0\"?>\n<root xmlns=\"urn:dslforum-org:device-1-0\">\n"
                  "<specVersion><major>1</major><minor>0</minor></specVersion>\n"
                  "<systemVersion><HW>226</HW><Major>154</Major><Minor>7</Minor><Patch>57</Patch>"
                  "<Buildnumber>112345</Buildnumber><Display>154.07.57</Display></systemVersion>\n"
                  "<device>\n<deviceType>urn:dslforum-org:device:InternetGatewayDevice:1</deviceType>\n"
                  "<friendlyName>FRITZ!Box 7590</friendlyName>\n<manufacturer>AVM Berlin</manufacturer>\n"
                  "<modelName>FRITZ!Box 7590</modelName>\n<serviceList>\n"_s;
    xml += service(u"DeviceInfo:1"_s, u"DeviceInfo-com:serviceId:DeviceInfo1"_s, u"deviceinfo"_s);
    xml += service(u"X_AVM-DE_OnTel:1"_s, u"X_AVM-DE_OnTel-com:serviceId:X_AVM-DE_OnTel1"_s, u"x_contact"_s);
    xml += u"</serviceList>\n<deviceList>\n<device>\n"
           "<deviceType>urn:dslforum-org:device:LANDevice:1</deviceType>\n"
           "<modelName>FRITZ!Box 7590</modelName>\n<serviceList>\n"_s;
    // Emits WLANConfiguration:1 through wlanServices, with control URLs wlanconfig1, wlanconfig2,
    // and so on, matching FakeHome::wlanURL for the same index.
    for (int n = 1; n <= wlanServices; ++n)
        xml += service(u"WLANConfiguration:%1"_s.arg(n), u"WLANConfiguration%1"_s.arg(n),
                       u"wlanconfig%1"_s.arg(n));
    xml += service(u"Hosts:1"_s, u"LanDeviceHosts-com:serviceId:Hosts1"_s, u"hosts"_s);
    xml += u"</serviceList>\n</device>\n<device>\n"
           "<deviceType>urn:dslforum-org:device:WANDevice:1</deviceType>\n<serviceList>\n"_s;
    xml += service(u"WANCommonInterfaceConfig:1"_s, u"WANCommonIFC1"_s, u"wancommonifconfig1"_s);
    // The WAN device ends with a service that carries only a control URL, with no type, id or
    // SCPD.
    xml += u"<service><controlURL>/upnp/control/untyped</controlURL></service>\n"
           "</serviceList>\n</device>\n</deviceList>\n</device>\n</root>\n"_s;
    return xml.toUtf8();
}

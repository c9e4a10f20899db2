#pragma once

#include "fakerouter/FakeRouter.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>

// The fake router's home-network, WLAN, smart-home and maintenance services:
// the host list with Wake-on-LAN, WLAN services 1..n with their keys, smart-home devices with
// plug switching, the firmware check, the device log, reconnect and reboot. Every action can be
// made to fail with a UPnP error code. Thermostat commands go to FakeLogin's home-automation page.
class FakeHome
{
public:
    using Leaves = QList<std::pair<QString, QString>>;

    struct Host
    {
        QString mac;
        QString ip;
        QString name; // empty: the element is left out
        bool active = true;
        QString iface = QStringLiteral("Ethernet");
        bool guest = false;
    };
    struct WLAN
    {
        QString ssid;
        bool enabled = true;
        QString band; // "2400", "5000", ...; empty: the element is left out
        QString beaconType = QStringLiteral("11i");
        QString passphrase;
    };

    // Registers the services on `router`; the state lives as long as the router's routes.
    explicit FakeHome(FakeRouter& router);

    // A small home: a few hosts, three WLANs, plugs, a thermostat, a sensor and a log.
    void fillWithSamples();

    // Control URLs, as on the router.
    static inline const QString hostsURL = QStringLiteral("/upnp/control/hosts");
    static inline const QString homeautoURL = QStringLiteral("/upnp/control/x_homeauto");
    static inline const QString userInterfaceURL = QStringLiteral("/upnp/control/userif");
    static inline const QString deviceInfoURL = QStringLiteral("/upnp/control/deviceinfo");
    static inline const QString pppURL = QStringLiteral("/upnp/control/wanpppconn1");
    static inline const QString ipURL = QStringLiteral("/upnp/control/wanipconnection1");
    static inline const QString deviceConfigURL = QStringLiteral("/upnp/control/deviceconfig");
    static QString wlanURL(int service) { return QStringLiteral("/upnp/control/wlanconfig%1").arg(service); }
    static inline const QString hostListPath = QStringLiteral("/devicehostlist.lua");

    void setHosts(const QList<Host>& hosts);
    // The host-list document as it is served, for documents no host list can express.
    void setHostListDocument(const QByteArray& document);
    // The download of the host list answers with this HTTP status (200: the document).
    void setHostListStatus(int status);
    static QByteArray hostListDocument(const QList<Host>& hosts);
    // A large home network for benchmarks: `count` hosts, every third away, every tenth a guest;
    // `round` moves which hosts are away.
    static QList<Host> manyHosts(int count, int round = 0);

    void setWLANs(const QList<WLAN>& wlans);
    QList<WLAN> wlans() const;

    // One device per index from 0; each is the list of its "GetGenericDeviceInfos" leaves.
    void setSmartDevices(const QList<Leaves>& devices);
    static Leaves plug(const QString& ain, const QString& name, bool on, int centiwatts, int wattHours);
    static Leaves thermostat(const QString& ain, const QString& name, int isTenths, int setTenths,
                             const QString& valve = QStringLiteral("TEMP"));
    static Leaves sensor(const QString& ain, const QString& name, int tenths);
    static Leaves absentDevice(const QString& ain, const QString& name);

    // An empty version: no update offered.
    void setUpdate(const QString& version);
    void setDeviceLog(const QString& log);

    // Until healed, `action` on `controlURL` answers with the UPnP error `code`.
    void fail(const QString& controlURL, const QString& action, const QString& code = QStringLiteral("714"));
    void heal(const QString& controlURL, const QString& action);

    // The arguments of every call of `action` on `controlURL` so far, oldest first.
    QList<FakeRouter::Arguments> calls(const QString& controlURL, const QString& action) const;

private:
    struct State;
    void answer(FakeRouter& router, const QString& controlURL, const QString& action,
                std::function<FakeRouter::SoapAnswer(State&, const FakeRouter::Arguments&)> handler);

    FakeRouter& m_router;
    std::shared_ptr<State> m_state;
};

/*
 * Names each router TR-064 service the program calls as a fixed pair: the control path its actions
 * are posted to and the service type they are named under. A caller builds a TR064Action from one
 * of these services, an action name and its arguments, so the strings are never spelled again. The
 * constants are inline, so every file that includes the header shares one definition. WLAN
 * services differ only by number, so wlan() builds them on demand instead of listing them.
 */
#pragma once

#include <QMap>
#include <QString>

// One TR-064 service of the router: the path its actions are posted to and the type they name.
struct TR064Service
{
    // A path beginning with "/", without host or port.
    QString controlURL;
    QString serviceType;
};

// One action of a service, with its arguments.
struct TR064Action
{
    TR064Service service;
    QString action;
    // Empty by default, so an action without arguments needs only a service and a name. QMap keeps
    // the arguments sorted by name, not in the order they were inserted.
    QMap<QString, QString> arguments = {};
};

// Every router service the program calls, spelled once.
namespace TR064Services {
// Internet gateway status, answered without a login.
inline const TR064Service wanCommonInterface{
    QStringLiteral("/igdupnp/control/WANCommonIFC1"),
    QStringLiteral("urn:schemas-upnp-org:service:WANCommonInterfaceConfig:1")};
// Like wanCommonInterface, this one lives under /igdupnp and uses the upnp-org type namespace.
inline const TR064Service wanIPStatus{QStringLiteral("/igdupnp/control/WANIPConn1"),
                                      QStringLiteral("urn:schemas-upnp-org:service:WANIPConnection:1")};

// From here on, services sit under /upnp/control and are typed in the dslforum-org namespace.
inline const TR064Service wanPPPConnection{QStringLiteral("/upnp/control/wanpppconn1"),
                                           QStringLiteral("urn:dslforum-org:service:WANPPPConnection:1")};
inline const TR064Service wanIPConnection{QStringLiteral("/upnp/control/wanipconnection1"),
                                          QStringLiteral("urn:dslforum-org:service:WANIPConnection:1")};
inline const TR064Service userInterface{QStringLiteral("/upnp/control/userif"),
                                        QStringLiteral("urn:dslforum-org:service:UserInterface:1")};
inline const TR064Service deviceInfo{QStringLiteral("/upnp/control/deviceinfo"),
                                     QStringLiteral("urn:dslforum-org:service:DeviceInfo:1")};
inline const TR064Service deviceConfig{QStringLiteral("/upnp/control/deviceconfig"),
                                       QStringLiteral("urn:dslforum-org:service:DeviceConfig:1")};
inline const TR064Service hosts{QStringLiteral("/upnp/control/hosts"),
                                QStringLiteral("urn:dslforum-org:service:Hosts:1")};
inline const TR064Service onTel{QStringLiteral("/upnp/control/x_contact"),
                                QStringLiteral("urn:dslforum-org:service:X_AVM-DE_OnTel:1")};
inline const TR064Service voip{QStringLiteral("/upnp/control/x_voip"),
                               QStringLiteral("urn:dslforum-org:service:X_VoIP:1")};
inline const TR064Service tam{QStringLiteral("/upnp/control/x_tam"),
                              QStringLiteral("urn:dslforum-org:service:X_AVM-DE_TAM:1")};
inline const TR064Service homeauto{QStringLiteral("/upnp/control/x_homeauto"),
                                   QStringLiteral("urn:dslforum-org:service:X_AVM-DE_Homeauto:1")};

// WLAN `number`, counted from 1.
inline TR064Service wlan(int number)
{
    // The number is not checked: wlan(2) gives "/upnp/control/wlanconfig2" with type
    // "…WLANConfiguration:2", and wlan(0) likewise gives wlanconfig0.
    const QString n = QString::number(number);
    return {QStringLiteral("/upnp/control/wlanconfig") + n,
            QStringLiteral("urn:dslforum-org:service:WLANConfiguration:") + n};
}
} // namespace TR064Services

#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class FakeRouter;

// The router's internet-gateway answers (no login, as on the router) and its device description
// "/tr64desc.xml". The link starts up, with rates, line speeds, byte counters and an address that
// a test can change; a test can also take the link down and up again.
//
//     FakeInternet internet(router);
//     internet.setValue("NewByteReceiveRate", "2500");   // GetAddonInfos answers 2500 from now on
//     internet.setValue("NewX_AVM_DE_WANAccessType", {}); // ... and leaves it out
//     internet.setLinkUp(false);                          // GetStatusInfo: "Disconnected"
//
// Values are shared with the router's thread; changes apply to the next request.
class FakeInternet
{
public:
    explicit FakeInternet(FakeRouter& router);

    // Up: "Connected" with an uptime and the external address; down: "Disconnected", uptime 0
    // and no address.
    void setLinkUp(bool up);
    // Sets or (with none) removes one output value of GetAddonInfos, GetStatusInfo or
    // GetExternalIPAddress.
    void setValue(const QString& name, std::optional<QString> value);

    // The description served at "/tr64desc.xml": model "FRITZ!Box 7590", firmware "154.07.57",
    // three WLAN services among several others, nested as on the router.
    static QByteArray deviceDescription();

    static constexpr int wlanServices = 3;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

/*
 * Reads, switches and shares the router's WLANs through TR-064 SOAP calls on the numbered WLAN
 * services. loadWLANs asks each service from 1 to m_wlanCount for GetInfo in turn and replaces the
 * model's list once all have answered. setWLAN asks for confirmation before it switches off a
 * non-guest WLAN, then hands switchWLAN to perform; switchWLAN sends SetEnable and then reloads
 * the list after a second. wlanQR gets the WLAN's info and security keys and turns them into a
 * join code and its QR image.
 */
#include "model/FritzModel.h"
#include "model/ModelActions.h"
#include "model/WLANRules.h"
#include "router/TR064Client.h"

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A null client counts as missing credentials; a failed SetEnable is passed on as it is, and no
// reload follows.
QCoro::Task<TR064Result<void>> switchWLAN(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                                          TR064Service service, bool on)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    TR064Client::Arguments arguments; // no braced lists in coroutines: GCC 12 miscompiles them
    arguments.insert(u"NewEnable"_s, on ? u"1"_s : u"0"_s);
    const auto answer = co_await router->soap(service, u"SetEnable"_s, arguments);
    if (!answer)
        co_return std::unexpected(answer.error());
    // The reload's result becomes this task's result.
    co_return co_await ModelActions::reloadAfter(model, 1s, &FritzModel::loadWLANs);
}

} // namespace

QCoro::Task<> FritzModel::loadWLANs()
{
    // Read once, so the loop bound stays fixed across the suspensions below; with no WLANs the
    // current list is left as it is.
    const int count = m_wlanCount;
    if (count < 1)
        co_return;
    const auto router = client();
    if (!router)
        co_return;
    // Checked after every await: once the epoch has ended, the partly built list is dropped and
    // setWlans is never called.
    const auto alive = epoch();
    QList<WLANInfo> list;
    for (int n = 1; n <= count; ++n) {
        const auto info = co_await router->soap(TR064Services::wlan(n), u"GetInfo"_s);
        if (!alive)
            co_return;
        // A WLAN whose GetInfo failed is left out, and the others are still listed.
        if (info)
            list.append(WLANRules::fromInfo(*info, n, count));
    }
    setWlans(std::move(list));
}

void FritzModel::setWLAN(const WLANInfo& wlan, bool on)
{
    // The question runs its own event loop, in which a reload may replace the row passed in.
    const auto service = TR064Services::wlan(wlan.id);
    // Switching on, or switching off a guest WLAN, needs no confirmation.
    if (!on && !wlan.isGuest) {
        const auto band = WLANRules::bandInText(wlan.band);
        const auto title = band + u"-WLAN ausschalten?"_s;
        const auto text =
            u"Alle Geräte in „"_s + wlan.ssid + u"“ ("_s + band +
            u") verlieren die Verbindung – evtl. auch dieser Computer. Wieder einschalten geht dann nur "
            u"per LAN, über ein anderes Band oder an der FRITZ!Box selbst."_s;
        if (!confirm(title, text, u"Ausschalten"_s))
            return;
    }
    // Only the service and the flag are captured, not the record itself.
    perform(u"WLAN"_s, [model = QPointer(this), router = client(), service, on] {
        return switchWLAN(model, router, service, on);
    });
}

QCoro::Task<TR064Result<FritzModel::WLANQR>> FritzModel::wlanQR(const WLANInfo& wlan)
{
    // Copied before the first suspension: the caller's record need not outlive it.
    const auto ssid = wlan.ssid;
    const auto router = client();
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    const auto service = TR064Services::wlan(wlan.id);
    const auto info = co_await router->soap(service, u"GetInfo"_s);
    if (!info)
        co_return std::unexpected(info.error());
    const auto keys = co_await router->soap(service, u"GetSecurityKeys"_s);
    if (!keys)
        co_return std::unexpected(keys.error());

    const auto code =
        WLANRules::joinCode(ssid, info->value(u"NewBeaconType"_s), keys->value(u"NewKeyPassphrase"_s));
    auto image = WLANRules::qrImage(code.payload.toUtf8());
    // An image that could not be made is reported as a bad response.
    if (image.isNull())
        co_return std::unexpected(TR064Error::badResponse());
    co_return WLANQR{std::move(image), ssid, code.password};
}

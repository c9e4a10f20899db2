/*
 * Router maintenance for the model: a periodic firmware check, a monthly volume-limit check,
 * reading the device log, and the reconnect and reboot the user confirms first. Checks run
 * directly and post their notices through notifyOnce, so each key is shown once. User actions go
 * through perform, with a guarded model pointer and the client taken when the action is queued.
 */
#include "model/FritzModel.h"
#include "model/MaintenanceRules.h"
#include "model/ModelActions.h"
#include "model/RouterText.h"
#include "router/TR064Client.h"

using namespace Qt::StringLiterals;

namespace {

// A DSL line drops through its PPP connection, a cable or fibre line through its IP connection;
// only when both refuse is the second refusal reported.
QCoro::Task<TR064Result<void>> dropConnection(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    auto answer = co_await router->soap(TR064Services::wanPPPConnection, u"ForceTermination"_s);
    if (!answer)
        answer = co_await router->soap(TR064Services::wanIPConnection, u"ForceTermination"_s);
    if (!answer)
        co_return std::unexpected(answer.error());
    // The model may be gone by now; the reconnect still counts as a success.
    if (model)
        model->flash(u"Verbindung wird neu aufgebaut …"_s);
    co_return {};
}

} // namespace

QCoro::Task<> FritzModel::checkFirmware()
{
    const auto router = client();
    if (!router)
        co_return;
    // Taken before the request, so an answer that arrives after a restart is dropped.
    const auto alive = epoch();
    const auto answer = co_await router->soap(TR064Services::userInterface, u"GetInfo"_s);
    // A restart during the request, or a failed request, leaves the shown update version as it
    // was.
    if (!alive || !answer)
        co_return;
    const auto version = answer->value(u"NewX_AVM-DE_Version"_s);
    // Any value but "1", or an empty version, clears an update shown before.
    if (answer->value(u"NewUpgradeAvailable"_s) != "1"_L1 || version.isEmpty()) {
        setUpdateVersion(std::nullopt);
        co_return;
    }
    setUpdateVersion(version);
    if (notifyUpdate()) {
        // The key holds the version, so each new version notifies once and repeats of the same
        // version stay silent.
        notifyOnce(u"fw-"_s + version, u"FRITZ!OS-Update verfügbar"_s,
                   u"Version "_s + RouterText::inNotice(version) + u" kann auf der "_s +
                       RouterText::inNotice(modelName()) + u" installiert werden."_s);
    }
}

void FritzModel::checkVolumeLimit()
{
    const auto now = QDateTime::currentDateTime();
    // month(0, now) gives this month's received and sent totals; their sum is checked against the
    // limit.
    const auto [received, sent] = m_traffic.month(0, now);
    // The day key's first seven characters are passed to the rules as the month.
    const auto month = TrafficCounter::dayKey(now).left(7);
    for (const auto& notice : MaintenanceRules::limitNotices(received + sent, monthlyLimitGB(), month))
        notifyOnce(notice.id, notice.title, notice.body);
}

void FritzModel::loadDeviceLog()
{
    // The client is captured when the action is queued, and the QPointer lets a destroyed model be
    // noticed.
    perform(u"Protokoll"_s, [model = QPointer(this), router = client()] {
        return ModelActions::call(model, router, TR064Services::deviceInfo, u"GetDeviceLog"_s, {},
                                  [](FritzModel& m, const XMLLeaves::Map& answer) {
                                      // Empty lines are dropped, so a blank log gives an empty
                                      // list.
                                      m.setDeviceLog(
                                          answer.value(u"NewDeviceLog"_s).split(u'\n', Qt::SkipEmptyParts));
                                  });
    });
}

void FritzModel::reconnect()
{
    // A declined question ends here without a request to the router.
    if (!confirm(u"Internetverbindung neu aufbauen?"_s,
                 u"Die Verbindung wird kurz getrennt (laufende Telefonate über das Internet und Downloads "
                 u"brechen ab). Danach gibt es meist eine neue IP-Adresse."_s,
                 u"Neu verbinden"_s))
        return;
    perform(u"Neu verbinden"_s,
            [model = QPointer(this), router = client()] { return dropConnection(model, router); });
}

void FritzModel::reboot()
{
    if (!confirm(modelName() + u" neu starten?"_s,
                 u"Internet, WLAN und Telefonie sind für einige Minuten nicht verfügbar."_s,
                 u"Neu starten"_s))
        return;
    // The message shows only after the router accepted the Reboot call.
    perform(u"Neustart"_s, [model = QPointer(this), router = client()] {
        return ModelActions::call(
            model, router, TR064Services::deviceConfig, u"Reboot"_s, {},
            [](FritzModel& m, const XMLLeaves::Map&) { m.flash(u"FRITZ!Box startet neu …"_s); });
    });
}

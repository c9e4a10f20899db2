/*
 * Smart-home devices for the model. loadSmartHome lists them by index, while switching a plug or
 * setting a thermostat runs through perform and then reloads the list after a short delay. Each
 * request names its device by the device's ain.
 */
#include "model/FritzModel.h"
#include "model/ModelActions.h"
#include "model/SmartHomeRules.h"
#include "router/TR064Client.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Cap on the indices asked for, so at most 64 devices are listed.
constexpr int maxDevices = 64;

QCoro::Task<TR064Result<void>> switchPlug(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                                          QString ain, bool on)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    TR064Client::Arguments arguments; // no braced lists in coroutines: GCC 12 miscompiles them
    arguments.insert(u"NewAIN"_s, ain);
    arguments.insert(u"NewSwitchState"_s, on ? u"ON"_s : u"OFF"_s);
    const auto answer = co_await router->soap(TR064Services::homeauto, u"SetSwitch"_s, arguments);
    if (!answer)
        co_return std::unexpected(answer.error());
    // After a successful switch it waits 600 ms and reloads; the reload's result is what perform
    // reports.
    co_return co_await ModelActions::reloadAfter(model, 600ms, &FritzModel::loadSmartHome);
}

QCoro::Task<TR064Result<void>> setThermostat(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                                             QString ain, int command)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    // Thermostats go through the aha request with the command number, not through SOAP.
    const auto answer = co_await router->aha(ain, u"sethkrtsoll"_s, QString::number(command));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return co_await ModelActions::reloadAfter(model, 800ms, &FritzModel::loadSmartHome);
}

} // namespace

QCoro::Task<> FritzModel::loadSmartHome()
{
    const auto router = client();
    if (!router)
        co_return;
    const auto alive = epoch();
    QList<SmartDevice> list;
    // The first index the router refuses ends its device list.
    for (int index = 0; index < maxDevices; ++index) {
        TR064Client::Arguments arguments; // no braced lists in coroutines: GCC 12 miscompiles them
        arguments.insert(u"NewIndex"_s, QString::number(index));
        const auto info =
            co_await router->soap(TR064Services::homeauto, u"GetGenericDeviceInfos"_s, arguments);
        // A restart during the listing drops the partial list.
        if (!alive)
            co_return;
        // Any error ends the list, not only a refused index; the devices found up to then are
        // kept.
        if (!info)
            break;
        list.append(SmartHomeRules::fromInfo(*info, index));
    }
    // Set even when empty, so a router without devices clears the list.
    setSmartDevices(std::move(list));
}

void FritzModel::setSwitch(const SmartDevice& device, bool on)
{
    perform(u"Schalten"_s, [model = QPointer(this), router = client(), ain = device.ain, on] {
        return switchPlug(model, router, ain, on);
    });
}

void FritzModel::setHeating(const SmartDevice& device, double value)
{
    // Converted when asked, so the lambda captures the command and not the double.
    const int command = SmartHomeRules::heatingCommand(value);
    perform(u"Thermostat"_s, [model = QPointer(this), router = client(), ain = device.ain, command] {
        return setThermostat(model, router, ain, command);
    });
}

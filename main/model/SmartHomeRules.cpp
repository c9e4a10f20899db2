/*
 * Turns one device's entry from the router's device list into a SmartDevice, and maps a wished
 * temperature to the router's heating value. fromInfo fills each measurement only when its
 * matching "…IsEnabled" field reads "ENABLED". Numbers pass through number() and scaled(), so a
 * missing or malformed value leaves the field empty rather than zero.
 */
#include "model/SmartHomeRules.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// A decimal number, or none for a missing, malformed or infinite value.
std::optional<double> number(const XMLLeaves::Map& info, const QString& key)
{
    const auto found = info.constFind(key);
    if (found == info.cend())
        return std::nullopt;
    bool ok = false;
    const double value = found->toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> scaled(std::optional<double> value, double divisor)
{
    // An empty value stays empty; otherwise, for example, a power of 2150 divided by 100 gives
    // 21.5 W.
    return value ? std::optional(*value / divisor) : std::nullopt;
}

} // namespace

SmartDevice SmartHomeRules::fromInfo(const XMLLeaves::Map& info, int index)
{
    const auto enabled = [&](const QString& key) { return info.value(key) == "ENABLED"_L1; };
    SmartDevice device;
    // Without an AIN the index stands in as text; the default name counts from one, so index 0
    // gives "Gerät 1".
    device.ain = info.value(u"NewAIN"_s, QString::number(index));
    device.name = info.value(u"NewDeviceName"_s, u"Gerät "_s + QString::number(index + 1));
    device.product = info.value(u"NewProductName"_s);
    device.present = info.value(u"NewPresent"_s) == "CONNECTED"_L1;
    // An enabled switch that reports no state keeps the field's default.
    if (enabled(u"NewSwitchIsEnabled"_s) && info.contains(u"NewSwitchState"_s))
        device.switchState = info.value(u"NewSwitchState"_s);
    if (enabled(u"NewMultimeterIsEnabled"_s)) {
        // The router counts power in hundredths of a watt.
        device.power = scaled(number(info, u"NewMultimeterPower"_s), 100);
        device.energy = number(info, u"NewMultimeterEnergy"_s);
    }
    if (enabled(u"NewTemperatureIsEnabled"_s))
        device.temperature = scaled(number(info, u"NewTemperatureCelsius"_s), 10);
    if (enabled(u"NewHkrIsEnabled"_s)) {
        // Temperatures come in tenths of a degree: 215 becomes 21.5 °C.
        device.hkrIs = scaled(number(info, u"NewHkrIsTemperature"_s), 10);
        // 0 and 100 are the markers for a valve set fully closed or fully open.
        const auto valve = info.value(u"NewHkrSetVentilStatus"_s);
        if (valve == "CLOSED"_L1)
            device.hkrSet = 0;
        else if (valve == "OPEN"_L1)
            device.hkrSet = 100;
        else
            device.hkrSet = scaled(number(info, u"NewHkrSetTemperature"_s), 10);
    }
    return device;
}

int SmartHomeRules::heatingCommand(double celsius)
{
    if (celsius <= 0)
        return 253;
    if (celsius >= 100)
        return 254;
    // Written as a negation so that NaN also lands here and gives 16.
    if (!(celsius > 8))
        return 16;
    // Clamped to 28 °C, then doubled and rounded: 21.3 gives 42.6, so 43; 30 gives 56.
    return int(std::round(std::min(celsius, 28.0) * 2));
}

#pragma once

#include "model/Records.h"
#include "router/XMLLeaves.h"

// The rules of the router's smart-home devices, apart from the model.
namespace SmartHomeRules {

// One device from the "GetGenericDeviceInfos" answer for index `index`.
SmartDevice fromInfo(const XMLLeaves::Map& info, int index);
// The "sethkrtsoll" value for a wished temperature in °C: 253 off (≤ 0), 254 fully on (≥ 100),
// else half degrees from 16 (8 °C) to 56 (28 °C).
int heatingCommand(double celsius);

} // namespace SmartHomeRules

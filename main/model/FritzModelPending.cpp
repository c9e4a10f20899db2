// Temporary definitions of operations whose feature areas are still being built.
// Each feature area deletes its own block here when it lands its real implementation.
#include "model/FritzModel.h"

// ---- hosts
QCoro::Task<> FritzModel::pollHosts() { co_return; }

void FritzModel::toggleWatch(const NetHost&) {}

void FritzModel::wake(const NetHost&) {}
// ---- end hosts

// ---- wlan
QCoro::Task<> FritzModel::loadWLANs() { co_return; }

void FritzModel::setWLAN(const WLANInfo&, bool) {}

QCoro::Task<TR064Result<FritzModel::WLANQR>> FritzModel::wlanQR(const WLANInfo&)
{
    co_return std::unexpected(TR064Error::badResponse());
}
// ---- end wlan

// ---- smarthome
QCoro::Task<> FritzModel::loadSmartHome() { co_return; }

void FritzModel::setSwitch(const SmartDevice&, bool) {}

void FritzModel::setHeating(const SmartDevice&, double) {}
// ---- end smarthome

// ---- maintenance
QCoro::Task<> FritzModel::checkFirmware() { co_return; }

void FritzModel::checkVolumeLimit() {}

void FritzModel::loadDeviceLog() {}

void FritzModel::reconnect() {}

void FritzModel::reboot() {}
// ---- end maintenance

// Temporary definitions of operations whose feature areas are still being built.
// Each feature area deletes its own block here when it lands its real implementation.
#include "model/FritzModel.h"

// ---- calls
void FritzModel::handleMonitorLine(const QString&) {}

bool FritzModel::isDND() const { return false; }

void FritzModel::simulateCall() {}

void FritzModel::dismissPopup() {}
// ---- end calls

// ---- phonebook
QCoro::Task<> FritzModel::loadPhonebook() { co_return; }

QCoro::Task<TR064Result<void>> FritzModel::loadCallList() { co_return TR064Result<void>{}; }

QCoro::Task<> FritzModel::loadPhones() { co_return; }

void FritzModel::dial(const QString&) {}

void FritzModel::hangup() {}

QString FritzModel::normalize(const QString& number) { return number; }

std::optional<QString> FritzModel::lookup(const QString&) const { return std::nullopt; }

void FritzModel::enrich(LiveCall&) const {}
// ---- end phonebook

// ---- tam
QCoro::Task<> FritzModel::loadTAM() { co_return; }

void FritzModel::playTAM(const TAMMessage&) {}

QCoro::Task<TR064Result<FritzModel::TAMAudio>> FritzModel::tamAudio(const TAMMessage&)
{
    co_return std::unexpected(TR064Error::badResponse());
}

void FritzModel::markTAM(const TAMMessage&) {}

void FritzModel::deleteTAM(const TAMMessage&) {}
// ---- end tam

#pragma once

#include <QDBusConnection>
#include <QString>

class QObject;

namespace BusSignal {

// Subscribes `slot` of `receiver` to a signal on `bus`; true once the bus has the match rule.
// QtDBus refuses a slot whose argument types are not registered by name, which a process may have
// done by chance elsewhere, so a refusal is never silent: each signal a connected bus refused is
// logged once.
bool listen(QDBusConnection bus, const QString& service, const QString& path, const QString& interface,
            const QString& name, QObject* receiver, const char* slot);

} // namespace BusSignal

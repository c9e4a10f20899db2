#include "router/BusSignal.h"

#include <QMutex>
#include <QSet>
#include <QtGlobal>

bool BusSignal::listen(QDBusConnection bus, const QString& service, const QString& path,
                       const QString& interface, const QString& name, QObject* receiver, const char* slot)
{
    if (bus.connect(service, path, interface, name, receiver, slot))
        return true;
    // Without a bus there is nothing to hear, and nothing more to tell.
    if (!bus.isConnected())
        return false;
    static QMutex lock;
    static QSet<QString> told;
    const QString signal = interface + u'.' + name;
    const QMutexLocker locked(&lock);
    if (!told.contains(signal)) {
        told.insert(signal);
        // SLOT() puts a code digit before the signature.
        qWarning("Zorvane: the bus refused to deliver %s to %s", qPrintable(signal), slot + 1);
    }
    return false;
}

#include "ui/app/AppInstance.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>

using namespace Qt::StringLiterals;

namespace {
constexpr int askTimeoutMs = 5000;
}

AppInstance::AppInstance(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {}

bool AppInstance::claim()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return true;
    const QString service = QString::fromLatin1(serviceName);
    const QString path = QString::fromLatin1(objectPath);
    // The object is there before the name, so a request right after the name was taken finds it.
    m_bus.registerObject(path, this, QDBusConnection::ExportScriptableSlots);
    const auto reply = m_bus.interface()->registerService(service, QDBusConnectionInterface::DontQueueService,
                                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    m_bus.unregisterObject(path);
    if (!m_bus.interface()->isServiceRegistered(service))
        return true; // the bus refused for another reason: run rather than do nothing
    const QDBusMessage ask =
        QDBusMessage::createMethodCall(service, path, QString::fromLatin1(serviceName), u"ShowMenu"_s);
    // Waits for the answer so the request is delivered before this process ends.
    m_bus.call(ask, QDBus::BlockWithGui, askTimeoutMs);
    return false;
}

void AppInstance::ShowMenu()
{
    emit showMenuRequested();
}

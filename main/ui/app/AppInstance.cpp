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
    // The object is there before the name, so a request right after the name was taken finds it.
    m_bus.registerObject(QString::fromLatin1(objectPath), this, QDBusConnection::ExportScriptableSlots);
    // Queued behind a holder that is going away, this start gets the name once it has gone.
    const auto reply = m_bus.interface()->registerService(service, QDBusConnectionInterface::QueueService,
                                                          QDBusConnectionInterface::DontAllowReplacement);
    if (reply.isValid() && reply.value() == QDBusConnectionInterface::ServiceRegistered)
        return true;
    // Asked by its unique name: a holder that leaves meanwhile cannot hand the request to this start.
    const QString holder = m_bus.interface()->serviceOwner(service);
    if (holder.isEmpty() || holder == m_bus.baseService() || !showMenuOf(holder))
        return true; // no live instance answered: run rather than leave the user without one
    release();
    return false;
}

void AppInstance::release()
{
    if (!m_bus.isConnected() || !m_bus.interface())
        return;
    m_bus.interface()->unregisterService(QString::fromLatin1(serviceName));
    m_bus.unregisterObject(QString::fromLatin1(objectPath));
}

bool AppInstance::showMenuOf(const QString& holder)
{
    const QDBusMessage ask = QDBusMessage::createMethodCall(holder, QString::fromLatin1(objectPath),
                                                            QString::fromLatin1(serviceName), u"ShowMenu"_s);
    // Waits for the answer so the request is delivered before this process ends.
    return m_bus.call(ask, QDBus::BlockWithGui, askTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void AppInstance::ShowMenu()
{
    emit showMenuRequested();
}

#include "router/KeychainWatch.h"

#include "router/SecretService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {
const QString servicePath = u"/org/freedesktop/secrets"_s;

// Any sender: naming the service would make Qt look up its owner with a blocking call.
void listen(const QString& path, const char* interface, const QString& name, QObject* receiver,
            const char* slot)
{
    SecretService::bus().connect({}, path, QString::fromLatin1(interface), name, receiver, slot);
}
} // namespace

KeychainWatch::KeychainWatch(QObject* parent) : QObject(parent)
{
    SecretService::registerTypes();
    listen(servicePath, SecretService::serviceInterface, u"CollectionCreated"_s, this,
           SLOT(collectionCreated(QDBusObjectPath)));
    for (const QString& name : {u"CollectionDeleted"_s, u"CollectionChanged"_s})
        listen(servicePath, SecretService::serviceInterface, name, this, SLOT(heard(QDBusObjectPath)));

    QDBusMessage list = QDBusMessage::createMethodCall(u"org.freedesktop.secrets"_s, servicePath,
                                                       u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
    list << QString::fromLatin1(SecretService::serviceInterface) << u"Collections"_s;
    auto* call = new QDBusPendingCallWatcher(SecretService::bus().asyncCall(list), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &KeychainWatch::listed);
}

void KeychainWatch::listed(QDBusPendingCallWatcher* call)
{
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    if (reply.isError())
        return;
    for (const QDBusObjectPath& collection : qdbus_cast<SecretService::Paths>(reply.value().variant()))
        follow(collection.path());
}

void KeychainWatch::follow(const QString& collection)
{
    if (m_followed.contains(collection))
        return;
    m_followed.insert(collection);
    for (const QString& name : {u"ItemCreated"_s, u"ItemDeleted"_s, u"ItemChanged"_s})
        listen(collection, SecretService::collectionInterface, name, this, SLOT(heard(QDBusObjectPath)));
}

void KeychainWatch::collectionCreated(const QDBusObjectPath& collection)
{
    follow(collection.path());
    emit changed();
}

void KeychainWatch::heard(const QDBusObjectPath&)
{
    emit changed();
}

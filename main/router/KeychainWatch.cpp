/*
 * Emits `changed` whenever the secret service's collections, items or lock states may have
 * changed. The constructor subscribes to the collection signals, watches for the service to
 * register and lists the current collections. listed hands each collection to follow, which
 * subscribes to its item and property signals once. Each handler only emits `changed`, and
 * propertiesChanged does so only for Locked.
 */
#include "router/KeychainWatch.h"

#include "router/BusSignal.h"
#include "router/SecretService.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

using namespace Qt::StringLiterals;

namespace {
const QString serviceName = u"org.freedesktop.secrets"_s;
const QString servicePath = u"/org/freedesktop/secrets"_s;
const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// Any sender: naming the service would make Qt look up its owner with a blocking call.
void listen(const QString& path, const QString& interface, const QString& name, QObject* receiver,
            const char* slot)
{
    // The empty service name matches signals from any sender.
    BusSignal::listen(SecretService::bus(), {}, path, interface, name, receiver, slot);
}

const QString serviceInterface = QString::fromLatin1(SecretService::serviceInterface);
const QString collectionInterface = QString::fromLatin1(SecretService::collectionInterface);
} // namespace

KeychainWatch::KeychainWatch(QObject* parent) : QObject(parent)
{
    // The types must be registered before the SLOT signatures below name QDBusObjectPath, or the
    // bus refuses those slots.
    SecretService::registerTypes();
    listen(servicePath, serviceInterface, u"CollectionCreated"_s, this,
           SLOT(collectionCreated(QDBusObjectPath)));
    for (const QString& name : {u"CollectionDeleted"_s, u"CollectionChanged"_s})
        listen(servicePath, serviceInterface, name, this, SLOT(heard(QDBusObjectPath)));
    // A service that starts late, or again, holds what it could not tell before.
    auto* started = new QDBusServiceWatcher(serviceName, SecretService::bus(),
                                            QDBusServiceWatcher::WatchForRegistration, this);
    // A newly registered service gets its collections listed again, and listeners are told to read
    // afresh.
    connect(started, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        list();
        emit changed();
    });
    list();
}

void KeychainWatch::list()
{
    // Properties.Get of the service's Collections runs asynchronously, so construction does not
    // wait on the bus.
    QDBusMessage get =
        QDBusMessage::createMethodCall(serviceName, servicePath, propertiesInterface, u"Get"_s);
    get << serviceInterface << u"Collections"_s;
    auto* call = new QDBusPendingCallWatcher(SecretService::bus().asyncCall(get), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &KeychainWatch::listed);
}

void KeychainWatch::listed(QDBusPendingCallWatcher* call)
{
    // The watcher is deleted later because it is still emitting this signal.
    call->deleteLater();
    const QDBusPendingReply<QDBusVariant> reply = *call;
    // An error, such as an absent service, is dropped; the registration watcher lists the
    // collections once the service appears.
    if (reply.isError())
        return;
    for (const QDBusObjectPath& collection : qdbus_cast<SecretService::Paths>(reply.value().variant()))
        follow(collection.path());
}

void KeychainWatch::follow(const QString& collection)
{
    // A path reached both by listing and by CollectionCreated is subscribed only once for the
    // watch's lifetime.
    if (m_followed.contains(collection))
        return;
    m_followed.insert(collection);
    for (const QString& name : {u"ItemCreated"_s, u"ItemDeleted"_s, u"ItemChanged"_s})
        listen(collection, collectionInterface, name, this, SLOT(heard(QDBusObjectPath)));
    listen(collection, propertiesInterface, u"PropertiesChanged"_s, this,
           SLOT(propertiesChanged(QString, QVariantMap, QStringList)));
}

void KeychainWatch::collectionCreated(const QDBusObjectPath& collection)
{
    // follow runs before `changed`, so item signals of the new collection are heard from then on.
    follow(collection.path());
    emit changed();
}

void KeychainWatch::heard(const QDBusObjectPath&)
{
    emit changed();
}

void KeychainWatch::propertiesChanged(const QString&, const QVariantMap& values,
                                      const QStringList& invalidated)
{
    // A keyring locked or unlocked; gnome-keyring tells this by the collection's property alone.
    const QString locked = u"Locked"_s;
    // Changes to other properties emit nothing.
    if (values.contains(locked) || invalidated.contains(locked))
        emit changed();
}

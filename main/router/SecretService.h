#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QList>
#include <QMap>
#include <QString>
#include <compare>
#include <optional>

// The calls of the desktop's secret service (org.freedesktop.secrets) that the credential store
// needs, each awaited, none blocking the thread that awaits it. Every call gives nothing when the
// service failed or is not there.
namespace SecretService {

using Attributes = QMap<QString, QString>;
using Paths = QList<QDBusObjectPath>;

// A secret as the service hands it over: in a "plain" session the value is the bytes themselves.
struct Secret
{
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

struct Found
{
    Paths unlocked;
    Paths locked;
};

// The bus the service is reached on: the session bus unless a test named another connection.
QDBusConnection bus();
void useConnection(const QString& name);
// Makes the service's types known to QtDBus; every call here does it first.
void registerTypes();

QCoro::Task<std::optional<Found>> search(Attributes attributes);
// Unlocks `objects`, through the service's prompt where it asks the user; true when all of them
// are unlocked afterwards. The prompt is awaited however long the user takes.
QCoro::Task<bool> unlock(Paths objects);
// The collection an alias names; "/" when it names none.
QCoro::Task<std::optional<QDBusObjectPath>> readAlias(QString alias);
// A new collection under `alias`, through the service's prompt where it asks the user.
QCoro::Task<std::optional<QDBusObjectPath>> createCollection(QString label, QString alias);
QCoro::Task<std::optional<QByteArray>> secret(QDBusObjectPath item);
// When an item was last changed and when it was made, in seconds since 1970; nothing when the
// service does not say.
struct Times
{
    quint64 modified = 0;
    quint64 created = 0;
    auto operator<=>(const Times&) const = default;
};
QCoro::Task<std::optional<Times>> times(QDBusObjectPath item);
QCoro::Task<bool> remove(QDBusObjectPath item);
// The item written, which replaces one of the same attributes in `collection`. Unlocks the
// collection first when it is locked.
QCoro::Task<std::optional<QDBusObjectPath>> create(QDBusObjectPath collection, QString label,
                                                   Attributes attributes, QByteArray value);

// The interfaces whose signals tell of changed items and collections.
inline constexpr auto serviceInterface = "org.freedesktop.Secret.Service";
inline constexpr auto collectionInterface = "org.freedesktop.Secret.Collection";

} // namespace SecretService

Q_DECLARE_METATYPE(SecretService::Secret)

class QDBusArgument;
QDBusArgument& operator<<(QDBusArgument& argument, const SecretService::Secret& secret);
const QDBusArgument& operator>>(const QDBusArgument& argument, SecretService::Secret& secret);

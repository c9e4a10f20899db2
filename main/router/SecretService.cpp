/*
 * Talks to the freedesktop Secret Service over D-Bus without blocking: each operation builds a
 * method call with call, awaits it through reply, and, where the service hands back a prompt path
 * other than "/", runs that prompt before reporting the outcome. Reading and storing a secret each
 * open a plain session first and close it after the call. All calls go to the bus named through
 * useConnection, or the session bus while none is set. Failures come back as nullopt or false,
 * with no error detail.
 */
#include "router/SecretService.h"

#include "router/SecretPrompt.h"

#include <QCoro/QCoroDBusPendingReply>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QVariantMap>

using namespace Qt::StringLiterals;

// Field order must match the service's secret struct: session path, parameters, value, content
// type; both operators use the same order.
QDBusArgument& operator<<(QDBusArgument& argument, const SecretService::Secret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, SecretService::Secret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

namespace SecretService {

namespace {

const QString service = u"org.freedesktop.secrets"_s;
const QString servicePath = u"/org/freedesktop/secrets"_s;
const QString itemInterface = u"org.freedesktop.Secret.Item"_s;
const QString sessionInterface = u"org.freedesktop.Secret.Session"_s;
const QString noPrompt = u"/"_s;
const QString isLocked = u"org.freedesktop.Secret.Error.IsLocked"_s;

// Empty means the session bus; set by useConnection, read by bus on every call.
QString g_connectionName;

QDBusMessage call(const QString& path, const QString& interface, const QString& method,
                  const QVariantList& arguments = {})
{
    // Types are registered before any message carries a Secret, Attributes or Paths value, so no
    // call site needs its own setup.
    registerTypes();
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return message;
}

// Sends the call and awaits its reply without blocking.
template <class... Results> QCoro::Task<QDBusPendingReply<Results...>> reply(QDBusMessage message)
{
    // asyncCall returns at once; the coroutine resumes when the reply or an error arrives.
    co_return co_await QDBusPendingReply<Results...>(bus().asyncCall(message));
}

QString serviceCall()
{
    return QString::fromLatin1(serviceInterface);
}

// Runs the prompt a call handed back, if any: true when there was none or the user agreed.
QCoro::Task<bool> confirmed(QDBusObjectPath prompt)
{
    if (prompt.path() == noPrompt)
        co_return true;
    // A dismissed prompt or a service that went away gives nullopt, hence false.
    co_return (co_await SecretPrompt::run(bus(), prompt)).has_value();
}

// The object a call made: named in its reply, or, where the call prompted, in the prompt's result.
QCoro::Task<std::optional<QDBusObjectPath>> made(QDBusObjectPath object, QDBusObjectPath prompt)
{
    if (prompt.path() == noPrompt)
        co_return object;
    const std::optional<QDBusVariant> result = co_await SecretPrompt::run(bus(), prompt);
    if (!result)
        co_return std::nullopt;
    // The prompt's result carries the new object's path; an empty path or "/" means nothing was
    // made.
    const auto path = qvariant_cast<QDBusObjectPath>(result->variant());
    if (path.path().isEmpty() || path.path() == noPrompt)
        co_return std::nullopt;
    co_return path;
}

// A "plain" session: the secret travels as it is, over the user's own bus.
QCoro::Task<std::optional<QDBusObjectPath>> openSession()
{
    // The plain algorithm takes an empty input variant; of the reply, the second argument is the
    // session path and the first, an output, goes unused.
    const QVariantList arguments{u"plain"_s, QVariant::fromValue(QDBusVariant(QString()))};
    const auto opened = co_await reply<QDBusVariant, QDBusObjectPath>(
        call(servicePath, serviceCall(), u"OpenSession"_s, arguments));
    if (opened.isError())
        co_return std::nullopt;
    co_return opened.argumentAt<1>();
}

void closeSession(const QDBusObjectPath& session)
{
    // The reply is not awaited, so closing never delays the caller.
    bus().asyncCall(call(session.path(), sessionInterface, u"Close"_s));
}

} // namespace

void registerTypes()
{
    // A function-local static is initialized once, so the registrations run a single time however
    // often registerTypes is called.
    static const bool registered = [] {
        // By name too: QtDBus looks a slot's argument types up by name when it subscribes it.
        qRegisterMetaType<QDBusObjectPath>();
        qRegisterMetaType<QDBusVariant>();
        qDBusRegisterMetaType<Secret>();
        qDBusRegisterMetaType<Attributes>();
        qDBusRegisterMetaType<Paths>();
        return true;
    }();
    Q_UNUSED(registered);
}

QDBusConnection bus()
{
    return g_connectionName.isEmpty() ? QDBusConnection::sessionBus() : QDBusConnection(g_connectionName);
}

void useConnection(const QString& name)
{
    g_connectionName = name;
}

QCoro::Task<std::optional<Found>> search(Attributes attributes)
{
    const QVariantList arguments{QVariant::fromValue(attributes)};
    const auto found =
        co_await reply<Paths, Paths>(call(servicePath, serviceCall(), u"SearchItems"_s, arguments));
    if (found.isError())
        co_return std::nullopt;
    // The first list holds unlocked items, the second locked ones, which a caller can pass to
    // unlock.
    co_return Found{found.argumentAt<0>(), found.argumentAt<1>()};
}

QCoro::Task<bool> unlock(Paths objects)
{
    const QVariantList arguments{QVariant::fromValue(objects)};
    const auto unlocked =
        co_await reply<Paths, QDBusObjectPath>(call(servicePath, serviceCall(), u"Unlock"_s, arguments));
    if (unlocked.isError())
        co_return false;
    // Unlock's second result is a prompt path; false when the user dismisses that prompt.
    co_return co_await confirmed(unlocked.argumentAt<1>());
}

QCoro::Task<std::optional<QDBusObjectPath>> readAlias(QString alias)
{
    const QVariantList arguments{alias};
    const auto named =
        co_await reply<QDBusObjectPath>(call(servicePath, serviceCall(), u"ReadAlias"_s, arguments));
    if (named.isError())
        co_return std::nullopt;
    co_return named.value();
}

QCoro::Task<std::optional<QDBusObjectPath>> createCollection(QString label, QString alias)
{
    const QVariantMap properties{{u"org.freedesktop.Secret.Collection.Label"_s, label}};
    const QVariantList arguments{properties, alias};
    const auto created = co_await reply<QDBusObjectPath, QDBusObjectPath>(
        call(servicePath, serviceCall(), u"CreateCollection"_s, arguments));
    if (created.isError())
        co_return std::nullopt;
    co_return co_await made(created.argumentAt<0>(), created.argumentAt<1>());
}

QCoro::Task<std::optional<QByteArray>> secret(QDBusObjectPath item)
{
    const std::optional<QDBusObjectPath> session = co_await openSession();
    if (!session)
        co_return std::nullopt;
    const QVariantList arguments{QVariant::fromValue(*session)};
    const auto secret = co_await reply<Secret>(call(item.path(), itemInterface, u"GetSecret"_s, arguments));
    // Closed before the reply is checked, so a failed GetSecret leaves no session open.
    closeSession(*session);
    if (secret.isError())
        co_return std::nullopt;
    co_return secret.value().value;
}

QCoro::Task<std::optional<Times>> times(QDBusObjectPath item)
{
    const QVariantList arguments{itemInterface};
    const auto all = co_await reply<QVariantMap>(
        call(item.path(), u"org.freedesktop.DBus.Properties"_s, u"GetAll"_s, arguments));
    if (all.isError())
        co_return std::nullopt;
    const QVariantMap properties = all.value();
    const QVariant modified = properties.value(u"Modified"_s);
    const QVariant created = properties.value(u"Created"_s);
    // Both must convert to an unsigned 64-bit number, or the whole result is nullopt.
    if (!modified.canConvert<quint64>() || !created.canConvert<quint64>())
        co_return std::nullopt;
    co_return Times{modified.toULongLong(), created.toULongLong()};
}

QCoro::Task<bool> remove(QDBusObjectPath item)
{
    const auto removed = co_await reply<QDBusObjectPath>(call(item.path(), itemInterface, u"Delete"_s));
    if (removed.isError())
        co_return false;
    // Delete's reply is a prompt path; with "/" the item is already gone.
    co_return co_await confirmed(removed.value());
}

QCoro::Task<std::optional<QDBusObjectPath>> create(QDBusObjectPath collection, QString label,
                                                   Attributes attributes, QByteArray value)
{
    const std::optional<QDBusObjectPath> session = co_await openSession();
    if (!session)
        co_return std::nullopt;
    const QVariantMap properties{
        {u"org.freedesktop.Secret.Item.Label"_s, label},
        {u"org.freedesktop.Secret.Item.Attributes"_s, QVariant::fromValue(attributes)}};
    // The plain session carries the value as it is, so parameters stay empty; the content type
    // marks it as text.
    const Secret secret{*session, {}, value, u"text/plain"_s};
    // The trailing true asks the service to replace an item with the same attributes rather than
    // add a second one.
    const QVariantList arguments{properties, QVariant::fromValue(secret), true};
    const QDBusMessage message =
        call(collection.path(), QString::fromLatin1(collectionInterface), u"CreateItem"_s, arguments);
    auto created = co_await reply<QDBusObjectPath, QDBusObjectPath>(message);
    // A locked collection is unlocked, which may prompt the user, and the same message is sent
    // once more; if unlocking fails, the IsLocked error stays and the result is nullopt.
    if (created.isError() && created.error().name() == isLocked) {
        const Paths locked{collection};
        if (co_await unlock(locked))
            created = co_await reply<QDBusObjectPath, QDBusObjectPath>(message);
    }
    // The session stays open across the unlock prompt, since the retried message still names it.
    closeSession(*session);
    if (created.isError())
        co_return std::nullopt;
    co_return co_await made(created.argumentAt<0>(), created.argumentAt<1>());
}

} // namespace SecretService

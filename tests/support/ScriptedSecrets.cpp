/*
 * Serves a scripted secret service on a private bus. One virtual object under the service root
 * receives every call, answer() routes it by path and member to handlers that read and change the
 * in-memory collections, items, locks and pending prompts, and send() puts replies and signals out
 * on the service's own connection. The program under test talks through a separate client
 * connection, made at construction; nothing answers until serve() connects the service side and
 * claims the name. The test switches change how answer() and send() treat calls from the next one
 * on.
 */
#include "support/ScriptedSecrets.h"

#include "router/SecretService.h"
#include "support/PrivateBus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QRegularExpression>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {
// Two connections to the same private bus, so the program's calls reach the service as they would
// reach another process.
const QString clientConnection = u"zorvane-scripted-client"_s;
const QString serviceConnection = u"zorvane-scripted-service"_s;
const QString root = u"/org/freedesktop/secrets"_s;
// The path the secret service uses for "no object", such as an alias that names nothing or a call
// that needs no prompt.
const QString noObject = u"/"_s;

QVariant path(const QString& path)
{
    return QVariant::fromValue(QDBusObjectPath(path));
}

QVariant paths(const QStringList& paths)
{
    SecretService::Paths list;
    for (const QString& path : paths)
        list << QDBusObjectPath(path);
    return QVariant::fromValue(list);
}
} // namespace

// Every object of the service under one path: the service, its collections, items, sessions and
// prompts.
class SecretsObject : public QDBusVirtualObject
{
public:
    explicit SecretsObject(ScriptedSecrets& secrets) : QDBusVirtualObject(&secrets), m_secrets(secrets) {}
    QString introspect(const QString&) const override { return {}; }
    // Always claims the message, so Qt sends no error of its own; an empty answer leaves the call
    // unanswered, which is how held calls stay pending.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override
    {
        if (const std::optional<QDBusMessage> answer = m_secrets.answer(message))
            m_secrets.send(*answer);
        return true;
    }

private:
    ScriptedSecrets& m_secrets;
};

ScriptedSecrets::ScriptedSecrets() : m_bus(std::make_unique<PrivateBus>()), m_object(new SecretsObject(*this))
{
    SecretService::registerTypes();
    QDBusConnection::connectToBus(m_bus->address(), clientConnection);
    // Only the client connection exists now; until serve() nobody owns the service name, so the
    // program's calls fail at once.
    SecretService::useConnection(clientConnection);
}

ScriptedSecrets::~ScriptedSecrets()
{
    // The program's store is pointed away from the client connection before that connection is
    // closed.
    SecretService::useConnection({});
    QDBusConnection::disconnectFromBus(serviceConnection);
    QDBusConnection::disconnectFromBus(clientConnection);
}

const QString& ScriptedSecrets::busAddress() const
{
    return m_bus->address();
}

void ScriptedSecrets::send(const QDBusMessage& message)
{
    // Before serve() and after leave() the service connection is down, so replies and signals are
    // dropped, including ItemCreated and CollectionChanged from storeItem() and lock().
    if (!QDBusConnection(serviceConnection).isConnected())
        return;
    // Only replies and errors wait for answerLate(); signals go at once, so with answerLate(200) a
    // prompt's Completed arrives before the reply to the Prompt call that triggered it.
    if (message.type() == QDBusMessage::ReplyMessage || message.type() == QDBusMessage::ErrorMessage) {
        if (m_lateBy > 0) {
            QTimer::singleShot(m_lateBy, this,
                               [message] { QDBusConnection(serviceConnection).send(message); });
            return;
        }
    }
    QDBusConnection(serviceConnection).send(message);
}

void ScriptedSecrets::emitSignal(const QString& path, const QString& interface, const QString& name,
                                 const QString& object)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, interface, name);
    signal << QVariant::fromValue(QDBusObjectPath(object));
    send(signal);
}

bool ScriptedSecrets::serve()
{
    QDBusConnection service = QDBusConnection::connectToBus(m_bus->address(), serviceConnection);
    // Every path under the root goes to the one virtual object; the name is claimed only if that
    // registration worked, and false comes back if either step fails.
    return service.registerVirtualObject(root, m_object, QDBusConnection::SubPath) &&
           service.registerService(u"org.freedesktop.secrets"_s);
}

void ScriptedSecrets::leave()
{
    QDBusConnection::disconnectFromBus(serviceConnection);
    m_held = 0;
}

void ScriptedSecrets::addCollection(const QString& name, const QString& alias)
{
    // Collections keep the order they were added in, which is the order Get reports them.
    m_collections << name;
    if (!alias.isEmpty())
        m_aliases.insert(alias, name);
}

void ScriptedSecrets::storeItem(const QString& collection, const QString& account, const QByteArray& secret)
{
    const QMap<QString, QString> attributes{{u"service"_s, u"Zorvane"_s},
                                            {u"account"_s, account},
                                            {u"xdg:schema"_s, u"org.freedesktop.Secret.Generic"_s}};
    // Item paths number on the serial shared with sessions and prompts; the first thing made after
    // adding "privat" is .../collection/privat/1.
    const QString item = collectionPath(collection) + u'/' + QString::number(++m_serial);
    // The next clock tick is both creation and modification time, so the item is newer than every
    // item before it.
    ++m_clock;
    m_items.insert(item, {collection, u"Zorvane"_s, attributes, secret, m_clock, m_clock});
    emitSignal(collectionPath(collection), u"org.freedesktop.Secret.Collection"_s, u"ItemCreated"_s, item);
}

void ScriptedSecrets::lock(const QString& collection)
{
    m_locked.insert(collection);
    emitSignal(root, u"org.freedesktop.Secret.Service"_s, u"CollectionChanged"_s, collectionPath(collection));
}

void ScriptedSecrets::unlockQuietly(const QString& collection)
{
    m_locked.remove(collection);
    emitSignal(root, u"org.freedesktop.Secret.Service"_s, u"CollectionChanged"_s, collectionPath(collection));
}

void ScriptedSecrets::answerHeldWrites(bool take)
{
    // Writes after this call go through at once; the held ones are answered here, in the order
    // they came.
    m_holdWrites = false;
    // Refusal is forced to !take only while the held CreateItem calls are answered, so
    // answerHeldWrites(false) fails each with "Refused"; the earlier setting then comes back.
    const bool refusing = std::exchange(m_refuseWrites, !take);
    // The held list is emptied first; a held CreateItem names its collection by the last segment
    // of the path it was sent to.
    for (const QDBusMessage& call : std::exchange(m_heldWrites, {})) {
        if (call.member() == u"Delete"_s)
            send(take ? *itemCall(call, call.path())
                      : call.createErrorReply(QDBusError::Failed, u"Refused"_s));
        else
            send(createItem(call, call.path().section(u'/', -1)));
    }
    m_refuseWrites = refusing;
}

QList<ScriptedSecrets::Item> ScriptedSecrets::items(const QString& account) const
{
    QList<Item> found;
    for (const Item& item : m_items)
        if (item.attributes.value(u"service"_s) == u"Zorvane"_s &&
            item.attributes.value(u"account"_s) == account)
            found << item;
    return found;
}

QString ScriptedSecrets::collectionPath(const QString& name) const
{
    return root + u"/collection/"_s + name;
}

std::optional<QDBusMessage> ScriptedSecrets::answer(const QDBusMessage& call)
{
    const QString& member = call.member();
    // Each call is recorded before routing, so held, refused and unknown calls show in calls()
    // too.
    m_calls << member;
    // Routing goes by path: service root, sessions, prompts, a collection's CreateItem, then
    // items; anything else, including other calls to a collection path, is NoSuchObject.
    if (call.path() == root) {
        if (member == u"SearchItems"_s) {
            // A held SearchItems is counted and never answered here.
            if (!m_holdSearches) {
                ++m_searches;
                return search(call);
            }
            ++m_held;
            return std::nullopt;
        }
        if (member == u"OpenSession"_s)
            return call.createReply(QVariantList{QVariant::fromValue(QDBusVariant(QString())),
                                                 path(root + u"/session/"_s + QString::number(++m_serial))});
        if (member == u"Unlock"_s)
            return unlock(call);
        if (member == u"ReadAlias"_s) {
            const QString named = m_aliases.value(call.arguments().at(0).toString());
            // An unknown alias answers "/".
            return call.createReply(path(named.isEmpty() ? noObject : collectionPath(named)));
        }
        if (member == u"CreateCollection"_s)
            return createCollection(call);
        // Get on the root answers the collection list whatever property is asked for.
        if (member == u"Get"_s) {
            QStringList collections;
            for (const QString& name : m_collections)
                collections << collectionPath(name);
            return call.createReply(QVariant::fromValue(QDBusVariant(paths(collections))));
        }
    }
    if (call.path().startsWith(root + u"/session/"_s)) // Close
        return call.createReply();
    // A call to a pending prompt is answered at once and Completed follows on the next event loop
    // turn, so without answerLate() the reply goes out first.
    if (m_promises.contains(call.path())) {
        QTimer::singleShot(0, this, [this, prompt = call.path()] {
            // The prompt leaves the pending list only now, so promptsUp() counts it until
            // Completed is sent.
            const std::function<QVariant()> accept = m_promises.take(prompt);
            QDBusMessage completed =
                QDBusMessage::createSignal(prompt, u"org.freedesktop.Secret.Prompt"_s, u"Completed"_s);
            // A dismissed prompt never runs its accept step, so the collection stays locked or is
            // never made.
            completed << m_dismissPrompts
                      << QVariant::fromValue(QDBusVariant(m_dismissPrompts ? QVariant(QString()) : accept()));
            send(completed);
        });
        return call.createReply();
    }
    for (const QString& name : m_collections) {
        if (call.path() == collectionPath(name) && member == u"CreateItem"_s) {
            if (!m_holdWrites)
                return createItem(call, name);
            m_heldWrites << call;
            return std::nullopt;
        }
    }
    if (m_items.contains(call.path()))
        return itemCall(call, call.path());
    return call.createErrorReply(u"org.freedesktop.Secret.Error.NoSuchObject"_s, call.path());
}

QDBusMessage ScriptedSecrets::search(const QDBusMessage& call)
{
    // Every wanted attribute must match exactly; an empty map matches every item.
    const auto wanted = qdbus_cast<QMap<QString, QString>>(call.arguments().at(0));
    QStringList unlocked;
    QStringList locked;
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
        bool matches = true;
        for (auto attribute = wanted.cbegin(); attribute != wanted.cend(); ++attribute)
            matches = matches && item->attributes.value(attribute.key()) == attribute.value();
        if (matches)
            (m_locked.contains(item->collection) ? locked : unlocked) << item.key();
    }
    return call.createReply(QVariantList{paths(unlocked), paths(locked)});
}

QDBusMessage ScriptedSecrets::unlock(const QDBusMessage& call)
{
    QSet<QString> collections;
    for (const QDBusObjectPath& object : qdbus_cast<SecretService::Paths>(call.arguments().at(0))) {
        // A path counts when it is a locked collection or lies below one: ".../privat/3" matches
        // "privat", ".../privat2" does not.
        for (const QString& name : m_locked)
            if (object.path() == collectionPath(name) ||
                object.path().startsWith(collectionPath(name) + u'/'))
                collections << name;
    }
    // With nothing locked among the objects, they come back as unlocked and no prompt ("/") is
    // needed.
    if (collections.isEmpty())
        return call.createReply(QVariantList{call.arguments().at(0), path(noObject)});
    ++m_prompts;
    // Accepting unlocks those collections and returns the objects as asked; the immediate reply
    // lists none as unlocked.
    const QString shown = prompt([this, collections, objects = call.arguments().at(0)] {
        m_locked -= collections;
        return objects;
    });
    return call.createReply(QVariantList{paths({}), path(shown)});
}

QDBusMessage ScriptedSecrets::createCollection(const QDBusMessage& call)
{
    const auto properties = qdbus_cast<QVariantMap>(call.arguments().at(0));
    const QString label = properties.value(u"org.freedesktop.Secret.Collection.Label"_s).toString();
    const QString alias = call.arguments().at(1).toString();
    // Named after its label, as gnome-keyring names the keyrings it makes.
    const QString name = QString(label).replace(QRegularExpression(u"[^A-Za-z0-9]"_s), u"_"_s);
    ++m_prompts;
    // The collection and its alias exist only once the prompt is accepted; the reply names no
    // collection, only the prompt.
    const QString shown = prompt([this, name, alias] {
        addCollection(name, alias);
        return path(collectionPath(name));
    });
    return call.createReply(QVariantList{path(noObject), path(shown)});
}

QDBusMessage ScriptedSecrets::createItem(const QDBusMessage& call, const QString& collection)
{
    // Refusal is checked before the lock, so a refused write says "Refused" even in a locked
    // collection.
    if (m_refuseWrites)
        return call.createErrorReply(QDBusError::Failed, u"Refused"_s);
    if (m_locked.contains(collection))
        return call.createErrorReply(u"org.freedesktop.Secret.Error.IsLocked"_s, collection);
    const auto properties = qdbus_cast<QVariantMap>(call.arguments().at(0));
    const auto secret = qdbus_cast<SecretService::Secret>(call.arguments().at(1));
    const bool replace = call.arguments().at(2).toBool();
    Item written{
        collection, properties.value(u"org.freedesktop.Secret.Item.Label"_s).toString(),
        qdbus_cast<QMap<QString, QString>>(properties.value(u"org.freedesktop.Secret.Item.Attributes"_s)),
        secret.value};
    written.modified = ++m_clock;
    written.created = m_clock;
    // A fresh serial is drawn even when the write replaces an item, so the next new path skips
    // that number.
    QString itemPath = collectionPath(collection) + u'/' + QString::number(++m_serial);
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
        // With replace set, an item of the same collection with exactly these attributes keeps its
        // path and creation time and takes the new label, secret and modification time; of several
        // matches, the last in path order wins.
        if (replace && item->collection == collection && item->attributes == written.attributes) {
            itemPath = item.key();
            written.created = item->created;
        }
    }
    m_items.insert(itemPath, written);
    return call.createReply(QVariantList{path(itemPath), path(noObject)});
}

std::optional<QDBusMessage> ScriptedSecrets::itemCall(const QDBusMessage& call, const QString& item)
{
    if (call.member() == u"GetSecret"_s) {
        if (m_failSecrets)
            return call.createErrorReply(QDBusError::Failed, u"Failed"_s);
        if (m_locked.contains(m_items.value(item).collection))
            return call.createErrorReply(u"org.freedesktop.Secret.Error.IsLocked"_s, item);
        const auto session = qdbus_cast<QDBusObjectPath>(call.arguments().at(0));
        // The secret is returned unencrypted, tagged with the caller's session, no parameters and
        // type text/plain.
        const SecretService::Secret secret{session, {}, m_items.value(item).secret, u"text/plain"_s};
        return call.createReply(QVariant::fromValue(secret));
    }
    if (call.member() == u"Delete"_s) {
        if (m_holdWrites) {
            m_heldWrites << call;
            return std::nullopt;
        }
        // The switch is spent on the first Delete that gets here; the service leaves on the next
        // event loop turn, the call is never answered and the item stays.
        if (std::exchange(m_leaveAtDelete, false)) {
            QTimer::singleShot(0, this, &ScriptedSecrets::leave);
            return std::nullopt;
        }
        m_items.remove(item);
        return call.createReply(path(noObject));
    }
    if (call.member() == u"GetAll"_s) {
        // GetAll answers the item's properties whatever interface is asked for.
        const Item& found = m_items[item];
        return call.createReply(
            QVariant::fromValue(QVariantMap{{u"Label"_s, found.label},
                                            {u"Locked"_s, m_locked.contains(found.collection)},
                                            {u"Created"_s, QVariant::fromValue(found.created)},
                                            {u"Modified"_s, QVariant::fromValue(found.modified)}}));
    }
    return call.createErrorReply(QDBusError::UnknownMethod, call.member());
}

QString ScriptedSecrets::prompt(std::function<QVariant()> accept)
{
    const QString shown = root + u"/prompt/"_s + QString::number(++m_serial);
    // Pending until a call to its path completes it; promptsUp() counts these.
    m_promises.insert(shown, std::move(accept));
    return shown;
}

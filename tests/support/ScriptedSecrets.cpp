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
const QString clientConnection = u"zorvane-scripted-client"_s;
const QString serviceConnection = u"zorvane-scripted-service"_s;
const QString root = u"/org/freedesktop/secrets"_s;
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
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (const std::optional<QDBusMessage> answer = m_secrets.answer(message))
            QDBusConnection(connection).send(*answer);
        return true;
    }

private:
    ScriptedSecrets& m_secrets;
};

ScriptedSecrets::ScriptedSecrets() : m_bus(std::make_unique<PrivateBus>()), m_object(new SecretsObject(*this))
{
    SecretService::registerTypes();
    QDBusConnection::connectToBus(m_bus->address(), clientConnection);
    SecretService::useConnection(clientConnection);
}

ScriptedSecrets::~ScriptedSecrets()
{
    SecretService::useConnection({});
    QDBusConnection::disconnectFromBus(serviceConnection);
    QDBusConnection::disconnectFromBus(clientConnection);
}

bool ScriptedSecrets::serve()
{
    QDBusConnection service = QDBusConnection::connectToBus(m_bus->address(), serviceConnection);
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
    m_collections << name;
    if (!alias.isEmpty())
        m_aliases.insert(alias, name);
}

void ScriptedSecrets::storeItem(const QString& collection, const QString& account, const QByteArray& secret)
{
    const QMap<QString, QString> attributes{{u"service"_s, u"Zorvane"_s},
                                            {u"account"_s, account},
                                            {u"xdg:schema"_s, u"org.freedesktop.Secret.Generic"_s}};
    m_items.insert(collectionPath(collection) + u'/' + QString::number(++m_serial),
                   {collection, u"Zorvane"_s, attributes, secret});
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
    if (call.path() == root) {
        if (member == u"SearchItems"_s) {
            if (!m_holdSearches)
                return search(call);
            ++m_held;
            return std::nullopt;
        }
        if (member == u"OpenSession"_s)
            return call.createReply(QVariantList{QVariant::fromValue(QDBusVariant(QString())),
                                                 path(root + u"/session/"_s + QString::number(++m_serial))});
        if (member == u"Unlock"_s) // nothing is ever locked
            return call.createReply(
                QVariantList{QVariant::fromValue(qdbus_cast<SecretService::Paths>(call.arguments().at(0))),
                             path(noObject)});
        if (member == u"ReadAlias"_s) {
            const QString named = m_aliases.value(call.arguments().at(0).toString());
            return call.createReply(path(named.isEmpty() ? noObject : collectionPath(named)));
        }
        if (member == u"CreateCollection"_s)
            return createCollection(call);
        if (member == u"Get"_s) {
            QStringList collections;
            for (const QString& name : m_collections)
                collections << collectionPath(name);
            return call.createReply(QVariant::fromValue(QDBusVariant(paths(collections))));
        }
    }
    if (call.path().startsWith(root + u"/session/"_s)) // Close
        return call.createReply();
    if (m_promises.contains(call.path())) {
        QTimer::singleShot(0, this, [this, prompt = call.path()] {
            const QString made = m_promises.take(prompt)();
            QDBusMessage completed =
                QDBusMessage::createSignal(prompt, u"org.freedesktop.Secret.Prompt"_s, u"Completed"_s);
            completed << false << QVariant::fromValue(QDBusVariant(path(made)));
            QDBusConnection(serviceConnection).send(completed);
        });
        return call.createReply();
    }
    for (const QString& name : m_collections)
        if (call.path() == collectionPath(name) && member == u"CreateItem"_s)
            return createItem(call, name);
    if (m_items.contains(call.path()))
        return itemCall(call, call.path());
    return call.createErrorReply(u"org.freedesktop.Secret.Error.NoSuchObject"_s, call.path());
}

QDBusMessage ScriptedSecrets::search(const QDBusMessage& call)
{
    const auto wanted = qdbus_cast<QMap<QString, QString>>(call.arguments().at(0));
    QStringList found;
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item) {
        bool matches = true;
        for (auto attribute = wanted.cbegin(); attribute != wanted.cend(); ++attribute)
            matches = matches && item->attributes.value(attribute.key()) == attribute.value();
        if (matches)
            found << item.key();
    }
    return call.createReply(QVariantList{paths(found), paths({})});
}

QDBusMessage ScriptedSecrets::createCollection(const QDBusMessage& call)
{
    const auto properties = qdbus_cast<QVariantMap>(call.arguments().at(0));
    const QString label = properties.value(u"org.freedesktop.Secret.Collection.Label"_s).toString();
    const QString alias = call.arguments().at(1).toString();
    // Named after its label, as gnome-keyring names the keyrings it makes.
    const QString name = QString(label).replace(QRegularExpression(u"[^A-Za-z0-9]"_s), u"_"_s);
    ++m_prompts;
    const QString shown = prompt([this, name, alias] {
        addCollection(name, alias);
        return collectionPath(name);
    });
    return call.createReply(QVariantList{path(noObject), path(shown)});
}

QDBusMessage ScriptedSecrets::createItem(const QDBusMessage& call, const QString& collection)
{
    if (m_refuseWrites)
        return call.createErrorReply(QDBusError::Failed, u"Refused"_s);
    const auto properties = qdbus_cast<QVariantMap>(call.arguments().at(0));
    const auto secret = qdbus_cast<SecretService::Secret>(call.arguments().at(1));
    const bool replace = call.arguments().at(2).toBool();
    Item written{
        collection, properties.value(u"org.freedesktop.Secret.Item.Label"_s).toString(),
        qdbus_cast<QMap<QString, QString>>(properties.value(u"org.freedesktop.Secret.Item.Attributes"_s)),
        secret.value};
    QString itemPath = collectionPath(collection) + u'/' + QString::number(++m_serial);
    for (auto item = m_items.cbegin(); item != m_items.cend(); ++item)
        if (replace && item->collection == collection && item->attributes == written.attributes)
            itemPath = item.key();
    m_items.insert(itemPath, written);
    return call.createReply(QVariantList{path(itemPath), path(noObject)});
}

QDBusMessage ScriptedSecrets::itemCall(const QDBusMessage& call, const QString& item)
{
    if (call.member() == u"GetSecret"_s) {
        const auto session = qdbus_cast<QDBusObjectPath>(call.arguments().at(0));
        const SecretService::Secret secret{session, {}, m_items.value(item).secret, u"text/plain"_s};
        return call.createReply(QVariant::fromValue(secret));
    }
    if (call.member() == u"Delete"_s) {
        m_items.remove(item);
        return call.createReply(path(noObject));
    }
    return call.createErrorReply(QDBusError::UnknownMethod, call.member());
}

QString ScriptedSecrets::prompt(std::function<QString()> make)
{
    const QString shown = root + u"/prompt/"_s + QString::number(++m_serial);
    m_promises.insert(shown, std::move(make));
    return shown;
}

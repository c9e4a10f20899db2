#include "router/Keychain.h"

#include "router/SecretService.h"
#include "router/StrictUtf8.h"

using namespace Qt::StringLiterals;

namespace {

// Items are matched by these two attributes only, so items written by other tools
// (`secret-tool store service Zorvane account password`) are found as well.
SecretService::Attributes matching(const QString& account)
{
    return {{u"service"_s, u"Zorvane"_s}, {u"account"_s, account}};
}

// What our items carried from the start, the schema name included, so that every version of the
// program and the desktop's keyring tools describe them alike.
SecretService::Attributes stored(const QString& account)
{
    SecretService::Attributes attributes = matching(account);
    attributes.insert(u"xdg:schema"_s, u"org.zorvane.Password"_s);
    return attributes;
}

// Where a new item goes: beside the one it replaces (item paths name their collection as their
// parent), else in the default keyring, made as libsecret makes it where no alias names one.
QCoro::Task<std::optional<QDBusObjectPath>> collectionFor(SecretService::Paths items)
{
    if (!items.isEmpty()) {
        const QString item = items.first().path();
        co_return QDBusObjectPath(item.left(item.lastIndexOf(u'/')));
    }
    const std::optional<QDBusObjectPath> named = co_await SecretService::readAlias(u"default"_s);
    if (!named || named->path() != u"/"_s)
        co_return named;
    co_return co_await SecretService::createCollection(u"Default keyring"_s, u"default"_s);
}

// The item now holding `value`, read back to be sure before anything older is removed.
QCoro::Task<std::optional<QDBusObjectPath>> write(QString value, QString account, SecretService::Paths old)
{
    const std::optional<QDBusObjectPath> collection = co_await collectionFor(old);
    if (!collection)
        co_return std::nullopt;
    const QByteArray bytes = value.toUtf8();
    const std::optional<QDBusObjectPath> item =
        co_await SecretService::create(*collection, u"Zorvane"_s, stored(account), bytes);
    if (!item || co_await SecretService::secret(*item) != bytes)
        co_return std::nullopt;
    co_return item;
}

// Of several items (one a save could not remove, one stored by another tool), the one written
// last holds what the user meant.
QCoro::Task<QDBusObjectPath> newest(SecretService::Paths items)
{
    if (items.size() == 1)
        co_return items.first();
    QDBusObjectPath chosen = items.first();
    std::optional<SecretService::Times> chosenTimes;
    for (const QDBusObjectPath& item : items) {
        const std::optional<SecretService::Times> times = co_await SecretService::times(item);
        if (times && (!chosenTimes || *times > *chosenTimes)) {
            chosen = item;
            chosenTimes = times;
        }
    }
    co_return chosen;
}

} // namespace

QCoro::Task<std::expected<QString, Keychain::Unread>> Keychain::get(QString account, Unlock unlock)
{
    std::optional<SecretService::Found> found = co_await SecretService::search(matching(account));
    if (!found)
        co_return std::unexpected(Unread::unreachable);
    if (found->unlocked.isEmpty() && !found->locked.isEmpty()) {
        if (unlock == Unlock::never || !co_await SecretService::unlock(found->locked))
            co_return std::unexpected(Unread::locked);
        found = co_await SecretService::search(matching(account));
        if (!found)
            co_return std::unexpected(Unread::unreachable);
        if (found->unlocked.isEmpty())
            co_return std::unexpected(Unread::locked);
    }
    if (found->unlocked.isEmpty())
        co_return QString();
    const QDBusObjectPath item = co_await newest(found->unlocked);
    const std::optional<QByteArray> bytes = co_await SecretService::secret(item);
    if (!bytes)
        co_return std::unexpected(Unread::unreachable);
    co_return strictUtf8(*bytes).value_or(QString());
}

QCoro::Task<bool> Keychain::set(QString value, QString account)
{
    const std::optional<SecretService::Found> found = co_await SecretService::search(matching(account));
    if (!found)
        co_return false;
    // Unlocking the old items unlocks their keyring too: the user is asked at most once.
    if (!found->locked.isEmpty() && !co_await SecretService::unlock(found->locked))
        co_return false;
    const SecretService::Paths old = found->unlocked + found->locked;
    std::optional<QDBusObjectPath> kept;
    if (!value.isEmpty()) {
        kept = co_await write(value, account, old);
        if (!kept)
            co_return false;
    }
    bool removed = true;
    for (const QDBusObjectPath& item : old) {
        if (item != kept)
            removed = co_await SecretService::remove(item) && removed;
    }
    // An older item left behind is never read, the new one being newer; the next save removes it.
    co_return kept || removed;
}

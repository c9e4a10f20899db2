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

} // namespace

QCoro::Task<std::optional<QString>> Keychain::get(QString account, Unlock unlock)
{
    std::optional<SecretService::Found> found = co_await SecretService::search(matching(account));
    if (!found)
        co_return std::nullopt;
    if (found->unlocked.isEmpty() && !found->locked.isEmpty()) {
        if (unlock == Unlock::never || !co_await SecretService::unlock(found->locked))
            co_return std::nullopt;
        found = co_await SecretService::search(matching(account));
        if (!found || found->unlocked.isEmpty())
            co_return std::nullopt;
    }
    if (found->unlocked.isEmpty())
        co_return QString();
    const std::optional<QByteArray> bytes = co_await SecretService::secret(found->unlocked.first());
    if (!bytes)
        co_return std::nullopt;
    co_return strictUtf8(*bytes).value_or(QString());
}

QCoro::Task<> Keychain::set(QString value, QString account)
{
    const std::optional<SecretService::Found> found = co_await SecretService::search(matching(account));
    if (!found)
        co_return;
    // Unlocking the old items unlocks their keyring too: the user is asked at most once.
    if (!found->locked.isEmpty() && !co_await SecretService::unlock(found->locked))
        co_return;
    for (const QDBusObjectPath& item : found->unlocked + found->locked)
        co_await SecretService::remove(item);
    if (!value.isEmpty())
        co_await SecretService::create(SecretService::defaultCollection, u"Zorvane"_s, stored(account),
                                       value.toUtf8());
}

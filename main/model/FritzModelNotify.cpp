/*
 * Notification helpers for the model: plain posts through the notifier, posts that offer a
 * call-back when the number can be dialled, and one-time notices whose key is remembered in the
 * settings.
 */
#include "model/FritzModel.h"
#include "model/Notifier.h"
#include "model/PhoneNumber.h"
#include "model/Settings.h"

using namespace Qt::StringLiterals;

void FritzModel::notify(const QString& title, const QString& body, const QString& id,
                        const std::optional<QString>& category, const QHash<QString, QString>& userInfo)
{
    m_notifier->post({id, title, body, category, userInfo});
}

void FritzModel::notifyWithCallBack(const QString& title, const QString& body, const QString& id,
                                    const QString& category, const QString& number)
{
    const QString dialable = PhoneNumber::dialable(number);
    // The category, which carries the call-back action, is set only for a dialable number;
    // userInfo is sent either way, possibly with an empty number.
    notify(title, body, id, dialable.isEmpty() ? std::nullopt : std::optional(category),
           {{u"number"_s, dialable}});
}

void FritzModel::notifyOnce(const QString& key, const QString& title, const QString& body)
{
    // The key may hold router text (a firmware version).
    const QString mark = u"notified-"_s + Settings::keyPart(key);
    // Once a key is marked in the settings, that notice is not posted again for as long as the
    // setting lasts.
    if (setting(mark, false).toBool())
        return;
    // Marked first: a notice the server refuses is not offered again either.
    setSetting(mark, true);
    notify(title, body, key);
}

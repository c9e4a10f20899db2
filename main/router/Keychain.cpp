#include "router/Keychain.h"

#include "router/StrictUtf8.h"

// GLib names a struct field `signals`, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

namespace {

// Items are matched by their attributes only, so items written by other tools
// (`secret-tool store service Zorvane account password`) are found as well.
const SecretSchema* schema()
{
    static const SecretSchema s = {"org.zorvane.Password",
                                   SECRET_SCHEMA_DONT_MATCH_NAME,
                                   {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                    {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                   0,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr,
                                   nullptr};
    return &s;
}

constexpr const char* service = "Zorvane";

} // namespace

// The synchronous calls spin a private GLib context, not Qt's event loop, so no model code
// runs while they wait.
QString Keychain::get(const QString& account)
{
    const QByteArray name = account.toUtf8();
    SecretValue* value = secret_password_lookup_binary_sync(schema(), nullptr, nullptr, "service", service,
                                                            "account", name.constData(), nullptr);
    if (!value)
        return {};
    gsize length = 0;
    const char* bytes = secret_value_get(value, &length);
    QString text = strictUtf8(QByteArrayView(bytes, qsizetype(length))).value_or(QString());
    secret_value_unref(value);
    return text;
}

void Keychain::set(const QString& value, const QString& account)
{
    const QByteArray name = account.toUtf8();
    secret_password_clear_sync(schema(), nullptr, nullptr, "service", service, "account", name.constData(),
                               nullptr);
    if (value.isEmpty())
        return;
    const QByteArray secret = value.toUtf8();
    secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, "Zorvane", secret.constData(), nullptr,
                               nullptr, "service", service, "account", name.constData(), nullptr);
}

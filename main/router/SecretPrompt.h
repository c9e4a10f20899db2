#pragma once

#include <QCoro/QCoroTask>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <optional>
#include <utility>

// One prompt of the secret service (a window that asks the user, say, for the keyring's
// password), shown and awaited without blocking. Its answer is the prompt's result, or nothing
// when the user dismissed it or the service went away meanwhile.
class SecretPrompt : public QObject
{
    Q_OBJECT
public:
    static QCoro::Task<std::optional<QDBusVariant>> run(QDBusConnection bus, QDBusObjectPath prompt);

signals:
    void finished(bool dismissed, const QDBusVariant& result);

private slots:
    void completed(bool dismissed, const QDBusVariant& result);

private:
    SecretPrompt() = default;
    // Kept for the case that the answer comes before the call that showed the prompt returned.
    std::optional<std::pair<bool, QDBusVariant>> m_outcome;
};

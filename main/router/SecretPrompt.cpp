#include "router/SecretPrompt.h"

#include "router/BusSignal.h"
#include "router/SecretService.h"

#include <QCoro/QCoroDBusPendingReply>
#include <QCoro/QCoroSignal>
#include <QDBusMessage>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <memory>

using namespace Qt::StringLiterals;

namespace {
const QString service = u"org.freedesktop.secrets"_s;
const QString promptInterface = u"org.freedesktop.Secret.Prompt"_s;
} // namespace

QCoro::Task<std::optional<QDBusVariant>> SecretPrompt::run(QDBusConnection bus, QDBusObjectPath prompt)
{
    const std::unique_ptr<SecretPrompt> waiter(new SecretPrompt);
    // Any sender: naming the service would make Qt look up its owner with a blocking call.
    SecretService::registerTypes();
    if (!BusSignal::listen(bus, {}, prompt.path(), promptInterface, u"Completed"_s, waiter.get(),
                           SLOT(completed(bool, QDBusVariant))))
        co_return std::nullopt;
    QDBusServiceWatcher gone(service, bus, QDBusServiceWatcher::WatchForUnregistration);
    connect(&gone, &QDBusServiceWatcher::serviceUnregistered, waiter.get(),
            [&waiter] { waiter->completed(true, {}); });

    // Asked to show itself with no parent window of ours: the menu is no window to attach it to.
    QDBusMessage show = QDBusMessage::createMethodCall(service, prompt.path(), promptInterface, u"Prompt"_s);
    show << QString();
    const QDBusPendingReply<> shown = co_await QDBusPendingReply<>(bus.asyncCall(show));
    if (shown.isError())
        co_return std::nullopt;
    if (!waiter->m_outcome)
        co_await qCoro(waiter.get(), &SecretPrompt::finished);
    const auto& [dismissed, result] = *waiter->m_outcome;
    if (dismissed)
        co_return std::nullopt;
    co_return result;
}

void SecretPrompt::completed(bool dismissed, const QDBusVariant& result)
{
    if (m_outcome)
        return;
    m_outcome.emplace(dismissed, result);
    emit finished(dismissed, result);
}

#include "model/FritzModel.h"
#include "router/KeychainWatch.h"
#include "router/TR064Client.h"

#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {
const QString passwordAccount = u"password"_s;
// The first wait before a read is tried again, and the longest; a service that appears on the
// bus is read at once anyway.
constexpr auto firstRetry = 2s;
constexpr auto longestRetry = 5min;
} // namespace

void FritzModel::setUpPasswordStore()
{
    m_passwordRetry = new QTimer(this);
    m_passwordRetry->setSingleShot(true);
    m_passwordRetryDelay = firstRetry;
    connect(m_passwordRetry, &QTimer::timeout, this, &FritzModel::recheckPassword);
    connect(m_keychainWatch, &KeychainWatch::changed, this, &FritzModel::recheckPassword);
}

QString FritzModel::password() const
{
    return sampleMode ? u"demo"_s : m_password.value_or(QString());
}

void FritzModel::setPassword(const QString& value)
{
    // A save restarts the connection by itself.
    answerPassword(++m_passwordTickets, value);
    m_passwordToStore = value;
    if (!m_passwordWriting)
        storePasswords();
}

QCoro::Task<> FritzModel::storePasswords()
{
    const QPointer<FritzModel> self(this);
    m_passwordWriting = true;
    bool stored = false;
    // Two writes at once would each write and remove the other's item.
    while (m_passwordToStore) {
        stored = co_await Keychain::set(*std::exchange(m_passwordToStore, std::nullopt), passwordAccount);
        if (!self)
            co_return;
    }
    m_passwordWriting = false;
    m_passwordUnsaved = !stored;
    emit passwordStored(stored);
    // A stored value is read back, and a read that fell due meanwhile (a retry, a change heard) runs
    // now whatever the write brought. Never asks to unlock again: the write had its one chance.
    if (std::exchange(m_passwordReadDue, false) || stored)
        co_await readPassword(Keychain::Unlock::never);
}

QCoro::Task<> FritzModel::readPassword(Keychain::Unlock unlock)
{
    const QPointer<FritzModel> self(this);
    const quint64 ticket = ++m_passwordTickets;
    const bool asking = unlock == Keychain::Unlock::ask;
    m_unlockAsking = m_unlockAsking || asking;
    const std::expected<QString, Keychain::Unread> stored = co_await Keychain::get(passwordAccount, unlock);
    if (!self)
        co_return;
    if (asking)
        m_unlockAsking = false;
    m_passwordLocked = !stored && stored.error() == Keychain::Unread::locked;
    if (!stored && stored.error() == Keychain::Unread::unreachable) {
        retryPasswordLater();
        co_return;
    }
    m_passwordRetry->stop();
    m_passwordRetryDelay = firstRetry;
    // No answer (a locked keyring) leaves the last one standing, and so does a typed password the
    // store refused.
    if (!stored || m_passwordUnsaved || !answerPassword(ticket, *stored))
        co_return;
    // One that comes after the connection was made without it, or another one, is used at once.
    if (m_monitor && hasPassword() && m_client->password() != password())
        restart();
}

void FritzModel::retryPasswordLater()
{
    if (m_passwordRetry->isActive())
        return;
    m_passwordRetry->start(m_passwordRetryDelay);
    m_passwordRetryDelay = std::min<std::chrono::milliseconds>(m_passwordRetryDelay * 2, longestRetry);
}

bool FritzModel::answerPassword(quint64 ticket, const QString& value)
{
    if (ticket < m_passwordAnswered)
        return false;
    m_passwordAnswered = ticket;
    const bool changed = m_password != value;
    m_password = value;
    if (changed)
        emit accessChanged();
    return true;
}

void FritzModel::recheckPassword()
{
    // A read during a write could find the item the write replaces: it runs once the write is done.
    if (m_passwordWriting) {
        m_passwordReadDue = true;
        return;
    }
    // One read for a burst of changes.
    if (m_passwordRecheck)
        return;
    m_passwordRecheck = true;
    QTimer::singleShot(0, this, [this] {
        m_passwordRecheck = false;
        readPassword(Keychain::Unlock::never);
    });
}

void FritzModel::unlockPassword()
{
    // Once per opening, never while a prompt is up, and not for a password that would not be used.
    if (m_passwordLocked && !m_unlockAsking && !m_passwordUnsaved && !sampleMode)
        readPassword(Keychain::Unlock::ask);
}

QCoro::Task<> FritzModel::startWithPassword()
{
    const QPointer<FritzModel> self(this);
    co_await readPassword(Keychain::Unlock::never);
    if (!self)
        co_return;
    // A save in the settings window meanwhile has made the connection already.
    if (!m_monitor)
        restart();
    // Polling starts without a password that is locked away; it is used once a read brings it. A
    // locked keyring asks the user once.
    if (m_passwordLocked)
        co_await readPassword(Keychain::Unlock::ask);
}

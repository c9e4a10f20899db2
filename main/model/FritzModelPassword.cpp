#include "model/FritzModel.h"
#include "router/KeychainWatch.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroSignal>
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
}

void FritzModel::followPasswordStore()
{
    // Only once the password is wanted: until then the store hears nothing from the program, and a
    // service that is started on demand is not started for nothing.
    if (m_keychainWatch)
        return;
    m_keychainWatch = new KeychainWatch(this);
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
    // A stored value is read back; the reads that waited for the write run now, whatever it brought.
    if (stored)
        recheckPassword();
    emit passwordStored(stored);
}

QCoro::Task<> FritzModel::readPassword(Keychain::Unlock unlock)
{
    // The sample data's placeholder is all there is to read.
    if (sampleMode)
        co_return;
    const QPointer<FritzModel> self(this);
    followPasswordStore();
    const bool asking = unlock == Keychain::Unlock::ask;
    m_unlockAsking = m_unlockAsking || asking;
    // Every read, whoever asks for it: one during a write could find the item the write replaces,
    // so it starts once the write is done. It asks nobody to unlock then: the write had its chance.
    while (m_passwordWriting) {
        unlock = Keychain::Unlock::never;
        co_await qCoro(this, &FritzModel::passwordStored);
        if (!self)
            co_return;
    }
    // This read covers every change heard so far.
    m_passwordRecheck = false;
    const quint64 ticket = ++m_passwordTickets;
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
    // One read for a burst of changes, those heard while it waits for a write included.
    if (m_passwordRecheck)
        return;
    m_passwordRecheck = true;
    QTimer::singleShot(0, this, [this] {
        if (m_passwordRecheck)
            readPassword(Keychain::Unlock::never);
    });
}

bool FritzModel::unlockWanted() const
{
    // A keyring locked while a password is in use (on idle, with the screen) is left locked: the
    // program has what it needs. Never while a prompt is up, and not for a password that would not
    // be used.
    return m_passwordLocked && !hasPassword() && !m_unlockAsking && !m_passwordUnsaved && !sampleMode;
}

void FritzModel::unlockPassword()
{
    if (unlockWanted())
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
    if (unlockWanted())
        co_await readPassword(Keychain::Unlock::ask);
}

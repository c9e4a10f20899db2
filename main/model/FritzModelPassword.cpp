#include "model/FritzModel.h"

#include <QTimer>
#include <utility>

using namespace Qt::StringLiterals;

namespace {
const QString passwordAccount = u"password"_s;
} // namespace

QString FritzModel::password() const
{
    return sampleMode ? u"demo"_s : m_password.value_or(QString());
}

void FritzModel::setPassword(const QString& value)
{
    // A save restarts the connection by itself.
    m_clientAwaitsPassword = false;
    answerPassword(++m_passwordTickets, value);
    m_passwordToStore = value;
    if (!m_passwordWriting)
        storePasswords();
}

QCoro::Task<> FritzModel::storePasswords()
{
    const QPointer<FritzModel> self(this);
    m_passwordWriting = true;
    // Two writes at once would each delete, then add: two items.
    while (m_passwordToStore) {
        co_await Keychain::set(*std::exchange(m_passwordToStore, std::nullopt), passwordAccount);
        if (!self)
            co_return;
    }
    m_passwordWriting = false;
    // Never asks to unlock again: the write had its one chance to do so.
    co_await readPassword(Keychain::Unlock::never);
}

QCoro::Task<> FritzModel::readPassword(Keychain::Unlock unlock)
{
    const QPointer<FritzModel> self(this);
    const quint64 ticket = ++m_passwordTickets;
    const std::optional<QString> stored = co_await Keychain::get(passwordAccount, unlock);
    // No answer (a locked keyring, no secret service) leaves the last one standing.
    if (self && stored)
        answerPassword(ticket, *stored);
}

void FritzModel::answerPassword(quint64 ticket, const QString& value)
{
    if (ticket < m_passwordAnswered)
        return;
    m_passwordAnswered = ticket;
    const bool changed = m_password != value;
    m_password = value;
    if (changed)
        emit accessChanged();
    if (m_clientAwaitsPassword) {
        m_clientAwaitsPassword = false;
        if (!value.isEmpty())
            restart();
    }
}

void FritzModel::recheckPassword()
{
    // One read for a burst of changes; a write reads back by itself once it is done.
    if (m_passwordRecheck || m_passwordWriting)
        return;
    m_passwordRecheck = true;
    QTimer::singleShot(0, this, [this] {
        m_passwordRecheck = false;
        readPassword(Keychain::Unlock::never);
    });
}

QCoro::Task<> FritzModel::startWithPassword()
{
    const QPointer<FritzModel> self(this);
    co_await readPassword(Keychain::Unlock::never);
    if (!self)
        co_return;
    restart();
    if (m_password)
        co_return;
    // A locked keyring: polling starts without the password, and the user is asked once.
    m_clientAwaitsPassword = true;
    co_await readPassword(Keychain::Unlock::ask);
}

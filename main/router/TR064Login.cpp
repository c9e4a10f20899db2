// The session-id login of the router's web interface and its home-automation requests.
#include "router/RouterTransport.h"
#include "router/StrictUtf8.h"
#include "router/TR064Client.h"

#include <QCoro/QCoroFuture>
#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>
#include <QNetworkRequest>
#include <QPromise>
#include <QStringEncoder>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

namespace {

constexpr std::chrono::seconds sessionLifetime{600};
constexpr qsizetype keyLength = 32;
// Routers ask for tens of thousands of rounds per stage. A page that asks for billions would keep
// a core busy for many minutes at every login.
constexpr quint32 maxRounds = 5'000'000;
// Rounds between two looks at the stop flag: a few milliseconds of work.
constexpr quint32 roundsPerPiece = 4096;

// Unicode letters, marks and numbers stay (as UTF-8); every other character becomes "%XX" per
// UTF-8 byte, so "$", "-", "@", "." and "&" are encoded as well.
QByteArray formEncoded(const QString& text)
{
    QByteArray encoded;
    for (const char32_t c : text.toUcs4()) {
        const QByteArray utf8 = QString::fromUcs4(&c, 1).toUtf8();
        if (QChar::isLetterOrNumber(c) || QChar::isMark(c))
            encoded += utf8;
        else
            encoded += '%' + utf8.toHex('%').toUpper();
    }
    return encoded;
}

QString queryEncoded(const QString& value)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}

std::optional<quint32> decimalCount(const QString& text)
{
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// The answer to the login page's challenge. Version 2 is two stages of PBKDF2, otherwise the
// older MD5 scheme over UTF-16LE. A stop while the keys are derived ends it as cancelled.
TR064Result<QString> challengeResponse(const QString& challenge, const QString& password,
                                       std::stop_token stop)
{
    if (!challenge.startsWith(QLatin1String("2$"))) {
        QStringEncoder utf16le(QStringEncoder::Utf16LE);
        const QByteArray digest = QCryptographicHash::hash(QByteArray(utf16le(challenge + u'-' + password)),
                                                           QCryptographicHash::Md5);
        return challenge + u'-' + TR064Client::hex(digest);
    }
    const QStringList pieces = challenge.split(u'$', Qt::SkipEmptyParts);
    if (pieces.size() != 5)
        return std::unexpected(TR064Error::badResponse());
    const std::optional<quint32> rounds1 = decimalCount(pieces[1]);
    const std::optional<quint32> rounds2 = decimalCount(pieces[3]);
    if (!rounds1 || !rounds2)
        return std::unexpected(TR064Error::badResponse());
    if (*rounds1 > maxRounds || *rounds2 > maxRounds)
        return std::unexpected(TR064Error::tooManyRounds(int(maxRounds)));
    const std::optional<QByteArray> hash1 =
        TR064Client::stoppablePbkdf2(password.toUtf8(), TR064Client::hexData(pieces[2]), *rounds1, stop);
    const std::optional<QByteArray> hash2 =
        hash1 ? TR064Client::stoppablePbkdf2(*hash1, TR064Client::hexData(pieces[4]), *rounds2, stop)
              : std::nullopt;
    if (!hash2)
        return std::unexpected(TR064Error::authFailed());
    return pieces[4] + u'$' + TR064Client::hex(*hash2);
}

using LoginPromise = QPromise<TR064Result<QString>>;

QCoro::Task<> fulfil(QCoro::Task<TR064Result<QString>> task, std::shared_ptr<LoginPromise> promise)
{
    promise->addResult(co_await std::move(task));
    promise->finish();
}

// Runs `task` to its end whoever waits for it, and hands its result to every waiter.
QFuture<TR064Result<QString>> shared(QCoro::Task<TR064Result<QString>> task)
{
    auto promise = std::make_shared<LoginPromise>();
    promise->start();
    QFuture<TR064Result<QString>> future = promise->future();
    fulfil(std::move(task), std::move(promise));
    return future;
}

} // namespace

QCoro::Task<TR064Result<QString>> RouterTransport::sid(QString web)
{
    std::optional<QString> cached;
    std::chrono::steady_clock::time_point obtained;
    {
        QMutexLocker locker(&m_lock);
        cached = m_cachedSID;
        obtained = m_sidTime;
    }
    if (cached && std::chrono::steady_clock::now() - obtained < sessionLifetime)
        co_return *cached;
    if (m_password.isEmpty())
        co_return std::unexpected(TR064Error::noCredentials());
    // Callers that come while a login runs wait for it: one key derivation, not one per caller.
    if (m_login.isFinished())
        m_login = shared(login(std::move(web)));
    const QFuture<TR064Result<QString>> login = m_login;
    co_return co_await login;
}

QCoro::Task<TR064Result<QString>> RouterTransport::login(QString web)
{
    const QString url = web + QLatin1String("/login_sid.lua?version=2");
    const TR064Result<QByteArray> page = co_await fetch(url);
    if (!page)
        co_return std::unexpected(page.error());
    const QString challenge = XMLLeaves::parse(*page).value(QStringLiteral("Challenge"));
    if (challenge.isEmpty())
        co_return std::unexpected(TR064Error::badResponse());

    // Key derivation takes tens of milliseconds, at the most rounds allowed tens of seconds: other
    // requests go on meanwhile, and closing or quitting stops it.
    const TR064Result<QString> response =
        co_await QtConcurrent::run(challengeResponse, challenge, m_password, m_stop.get_token());
    if (m_stop.stop_requested())
        co_return std::unexpected(TR064Error::authFailed());
    if (!response)
        co_return std::unexpected(response.error());

    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = "username=" + formEncoded(m_user) + "&response=" + formEncoded(*response);
    const TR064Result<QByteArray> answer = co_await load(request, "POST", body);
    if (!answer)
        co_return std::unexpected(answer.error());
    const QString session = XMLLeaves::parse(*answer).value(QStringLiteral("SID"));
    if (session.isEmpty() || session == QLatin1String("0000000000000000"))
        co_return std::unexpected(TR064Error::authFailed());

    QMutexLocker locker(&m_lock);
    m_cachedSID = session;
    m_sidTime = std::chrono::steady_clock::now();
    co_return session;
}

QCoro::Task<TR064Result<QString>> RouterTransport::aha(QString web, QString ain, QString command,
                                                       std::optional<QString> parameter)
{
    const TR064Result<QString> session = co_await sid(web);
    if (!session)
        co_return std::unexpected(session.error());
    QString url = web + QLatin1String("/webservices/homeautoswitch.lua?ain=") +
                  queryEncoded(ain.remove(u' ')) + QLatin1String("&switchcmd=") + queryEncoded(command) +
                  QLatin1String("&sid=") + queryEncoded(*session);
    if (parameter)
        url += QLatin1String("&param=") + queryEncoded(*parameter);
    const TR064Result<QByteArray> answer = co_await fetch(url);
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return strictUtf8(*answer).value_or(QString());
}

void RouterTransport::ageSession(std::chrono::seconds age)
{
    QMutexLocker locker(&m_lock);
    m_sidTime -= age;
}

QString TR064Client::hex(QByteArrayView bytes)
{
    return QString::fromLatin1(bytes.toByteArray().toHex());
}

QByteArray TR064Client::hexData(QStringView text)
{
    QByteArray bytes;
    for (qsizetype i = 0; i + 1 < text.size(); i += 2) {
        bool ok = false;
        const uint byte = text.sliced(i, 2).toUInt(&ok, 16);
        // toUInt would also take a sign or a blank; only two hex digits form a byte.
        if (ok && isxdigit(text[i].toLatin1()) && isxdigit(text[i + 1].toLatin1()))
            bytes.append(char(byte));
    }
    return bytes;
}

QByteArray TR064Client::pbkdf2(QByteArrayView password, QByteArrayView salt, quint32 rounds)
{
    return *stoppablePbkdf2(password, salt, rounds, {});
}

std::optional<QByteArray> TR064Client::stoppablePbkdf2(QByteArrayView password, QByteArrayView salt,
                                                       quint32 rounds, std::stop_token stop)
{
    // Counts that key-derivation functions refuse give a zero key, and the login fails.
    if (rounds == 0 || rounds > quint32(std::numeric_limits<int>::max()))
        return QByteArray(keyLength, '\0');
    // The key is as long as the hash: one block, number 1.
    QMessageAuthenticationCode hmac(QCryptographicHash::Sha256, password.toByteArray());
    hmac.addData(salt.data(), salt.size());
    hmac.addData("\0\0\0\1", 4);
    QByteArray link = hmac.result();
    QByteArray key = link;
    char* const keyBytes = key.data();
    for (quint32 done = 1; done < rounds;) {
        if (stop.stop_requested())
            return std::nullopt;
        const quint32 end = rounds - done > roundsPerPiece ? done + roundsPerPiece : rounds;
        for (; done < end; ++done) {
            hmac.reset();
            hmac.addData(link);
            link = hmac.result();
            const char* const linkBytes = link.constData();
            for (qsizetype i = 0; i < keyLength; ++i)
                keyBytes[i] ^= linkBytes[i];
        }
    }
    return key;
}

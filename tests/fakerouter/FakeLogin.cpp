/*
 * Implements the session-id login and the home-automation page over one lock-guarded State shared
 * by the route handlers. A GET of the login page issues a new challenge and stores it as the
 * current one. A POST is accepted only when the username matches and the response equals the one
 * computed from that stored challenge and the password; a random session id is then added to the
 * session set. The home-automation GET checks its sid query item against that set. The setters
 * change State under the same lock, so each change applies to the next request.
 */
#include "fakerouter/FakeLogin.h"

#include "fakerouter/FakeRouter.h"

#include <QCryptographicHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>
#include <QStringEncoder>
#include <QUrlQuery>
#include <openssl/evp.h>
#include <optional>

struct FakeLogin::State
{
    QMutex lock;
    QString user = QStringLiteral("admin");
    QString password = QStringLiteral("secret");
    Mode mode = Mode::Pbkdf2;
    // Iteration counts written into version-2 challenges: the first is used with the first salt
    // over the password, the second with the second salt over that result.
    quint32 iterations1 = 10000;
    quint32 iterations2 = 2000;
    // When set, this text replaces every freshly generated challenge, even when it is empty.
    std::optional<QString> fixedChallenge;
    QString challenge; // the last one handed out
    // Session ids issued by accepted POSTs; endSessions clears them.
    QSet<QString> sessions;
    QByteArray switchAnswer = "1\n";
};

namespace {

const QString refused = QStringLiteral("0000000000000000");

// Returns two hex digits per random byte, with the bytes filled four at a time. Callers pass 4, 8
// and 16, giving 8, 16 and 32 digits.
QString randomHex(int bytes)
{
    QByteArray data(bytes, '\0');
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(data.data()), bytes / 4);
    return QString::fromLatin1(data.toHex());
}

// PBKDF2 with HMAC-SHA256, always yielding a 32-byte key.
QByteArray derive(const QByteArray& password, const QByteArray& salt, int iterations)
{
    QByteArray key(32, '\0');
    PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                      EVP_sha256(), int(key.size()), reinterpret_cast<unsigned char*>(key.data()));
    return key;
}

// What the router expects for its challenge, as AVM documents it.
QString expectedResponse(const QString& challenge, const QString& password)
{
    // The challenge's shape picks the scheme, not Mode: five '$'-separated parts starting with "2"
    // take the PBKDF2 path, so a fixed version-2 challenge is checked that way even in MD5 mode.
    // For "2$10000$<salt1>$2000$<salt2>" the result is "<salt2>$" followed by the hex of
    // derive(derive(password, salt1, 10000), salt2, 2000).
    const QStringList parts = challenge.split(u'$');
    if (parts.size() == 5 && parts[0] == QLatin1String("2")) {
        const QByteArray salt2 = QByteArray::fromHex(parts[4].toLatin1());
        const QByteArray hash1 =
            derive(password.toUtf8(), QByteArray::fromHex(parts[2].toLatin1()), parts[1].toInt());
        return parts[4] + u'$' + QString::fromLatin1(derive(hash1, salt2, parts[3].toInt()).toHex());
    }
    // Any other challenge, malformed ones included, takes the MD5 path. The hash covers
    // "challenge-password" encoded as UTF-16LE, and the response is "challenge-" followed by its
    // hex digest.
    QStringEncoder utf16le(QStringEncoder::Utf16LE);
    const QByteArray text = utf16le(challenge + u'-' + password);
    return challenge + u'-' +
           QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// An empty challenge leaves out the Challenge element; the sid is inserted unescaped.
QByteArray sessionInfo(const QString& sid, const QString& challenge)
{
    QByteArray page =
        "<?xml version=\"1.0\" encoding=\"utf-8\"?><SessionInfo><SID>" + sid.toUtf8() + "</SID>";
    if (!challenge.isEmpty())
        page += "<Challenge>" + challenge.toHtmlEscaped().toUtf8() + "</Challenge>";
    return page + "<BlockTime>0</BlockTime><Rights></Rights></SessionInfo>";
}

// Returns the percent-decoded value of the first field whose name matches exactly, or an empty
// string when there is none; "+" is not turned into a space.
QString formValue(const QByteArray& body, const QByteArray& name)
{
    for (const QByteArray& field : body.split('&')) {
        if (field.startsWith(name + '='))
            return QString::fromUtf8(QByteArray::fromPercentEncoding(field.sliced(name.size() + 1)));
    }
    return {};
}

} // namespace

FakeLogin::FakeLogin(FakeRouter& router) : m_state(std::make_shared<State>())
{
    const std::shared_ptr<State> state = m_state;
    // Must be called with state->lock held, as both login handlers do. It overwrites the stored
    // challenge, so only the most recently issued one can be answered.
    const auto newChallenge = [state] {
        if (state->fixedChallenge)
            state->challenge = *state->fixedChallenge;
        else if (state->mode == Mode::Md5)
            state->challenge = randomHex(4);
        else
            state->challenge = QStringLiteral("2$%1$%2$%3$%4")
                                   .arg(state->iterations1)
                                   .arg(randomHex(16))
                                   .arg(state->iterations2)
                                   .arg(randomHex(16));
        return state->challenge;
    };
    router.onGet(
        QStringLiteral("/login_sid.lua"),
        [state, newChallenge](const FakeRouter::Request&) {
            QMutexLocker locker(&state->lock);
            // Every GET issues a new challenge and shows the refused sid.
            return FakeRouter::Response(200, sessionInfo(refused, newChallenge()));
        },
        FakeRouter::Port::Web);
    router.onPost(
        QStringLiteral("/login_sid.lua"),
        [state, newChallenge](const FakeRouter::Request& request) {
            QMutexLocker locker(&state->lock);
            // An empty stored challenge never accepts, whatever the form holds; that covers no
            // challenge issued yet and an empty fixed one.
            const bool accepted =
                !state->challenge.isEmpty() && formValue(request.body, "username") == state->user &&
                formValue(request.body, "response") == expectedResponse(state->challenge, state->password);
            if (!accepted)
                return FakeRouter::Response(200, sessionInfo(refused, newChallenge()));
            const QString sid = randomHex(8);
            state->sessions.insert(sid);
            // An accepted login answers with the new sid and no challenge.
            return FakeRouter::Response(200, sessionInfo(sid, {}));
        },
        FakeRouter::Port::Web);
    router.onGet(
        QStringLiteral("/webservices/homeautoswitch.lua"),
        [state](const FakeRouter::Request& request) {
            QMutexLocker locker(&state->lock);
            // A missing sid reads as an empty string, which is never in sessions, since issued ids
            // are 16 hex digits.
            const QString sid = QUrlQuery(request.query).queryItemValue(QStringLiteral("sid"));
            if (!state->sessions.contains(sid))
                return FakeRouter::Response(403, "<HTML><HEAD><TITLE>403 Forbidden</TITLE></HEAD></HTML>",
                                            "text/html");
            // Every valid session gets the same configured body, whatever command the query names.
            return FakeRouter::Response(200, state->switchAnswer, "text/plain; charset=utf-8");
        },
        FakeRouter::Port::Web);
}

void FakeLogin::setCredentials(const QString& user, const QString& password)
{
    QMutexLocker locker(&m_state->lock);
    m_state->user = user;
    m_state->password = password;
}

void FakeLogin::setMode(Mode mode)
{
    QMutexLocker locker(&m_state->lock);
    m_state->mode = mode;
}

void FakeLogin::setIterations(quint32 first, quint32 second)
{
    QMutexLocker locker(&m_state->lock);
    m_state->iterations1 = first;
    m_state->iterations2 = second;
}

void FakeLogin::setChallenge(const QString& challenge)
{
    QMutexLocker locker(&m_state->lock);
    m_state->fixedChallenge = challenge;
}

void FakeLogin::setSwitchAnswer(const QByteArray& body)
{
    QMutexLocker locker(&m_state->lock);
    m_state->switchAnswer = body;
}

void FakeLogin::endSessions()
{
    QMutexLocker locker(&m_state->lock);
    // Ids issued later are accepted again; the current challenge is left as it is.
    m_state->sessions.clear();
}

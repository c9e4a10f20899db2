/*
 * Parses a WWW-Authenticate header into a DigestChallenge and builds the matching Authorization
 * header. parse walks the header one challenge at a time, and readParams consumes each challenge's
 * parameter list. A challenge is skipped when its scheme is not Digest, a value holds a control
 * character, or its algorithm, qop or nonce cannot be used. authorization hashes HA1, HA2 and the
 * response, then quotes the values back. Each challenge object counts its own requests.
 */
#include "router/DigestAuth.h"

#include <QCryptographicHash>
#include <QMap>
#include <algorithm>

namespace {
using Params = QMap<QByteArray, QByteArray>;

// Line breaks count as space too, so a folded header reads like a single line.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads `key=value` and `key="quoted value"` pairs from `at` on; stops before the next scheme
// (a token not followed by "=").
Params readParams(const QByteArray& text, qsizetype& at)
{
    Params params;
    // For `Digest realm="r", nonce=abc, Basic realm="x"` this reads realm and nonce. It stops at
    // Basic because no '=' follows that token, leaving `at` there for the caller.
    while (at < text.size()) {
        while (at < text.size() && (isSpace(text[at]) || text[at] == ','))
            ++at;
        qsizetype end = at;
        while (end < text.size() && text[end] != '=' && text[end] != ',' && !isSpace(text[end]))
            ++end;
        qsizetype equals = end;
        while (equals < text.size() && isSpace(text[equals]))
            ++equals;
        // An empty key, as in "=x", also ends the list.
        if (equals >= text.size() || text[equals] != '=' || end == at)
            break; // a new scheme (or the end)
        // Keys are lower-cased, so Realm and realm are the same key, and a repeated key keeps its
        // last value.
        const QByteArray key = text.mid(at, end - at).toLower();
        at = equals + 1;
        while (at < text.size() && isSpace(text[at]))
            ++at;
        QByteArray value;
        // In a quoted value a backslash takes the next byte literally, so "a\"b" gives a"b. An
        // unterminated quote runs to the end of the text.
        if (at < text.size() && text[at] == '"') {
            for (++at; at < text.size() && text[at] != '"'; ++at) {
                if (text[at] == '\\' && at + 1 < text.size())
                    ++at;
                value += text[at];
            }
            // Steps past the closing quote.
            ++at;
        } else {
            const qsizetype start = at;
            while (at < text.size() && text[at] != ',' && !isSpace(text[at]))
                ++at;
            value = text.mid(start, at - start);
        }
        params.insert(key, value);
    }
    return params;
}

// Values go back into the Authorization header: a line break there would start a header of the
// router's choosing.
bool hasControlCharacter(const QByteArray& value)
{
    // Tab is allowed; every other byte below 0x20, and DEL, is not. The uchar cast keeps bytes of
    // 0x80 and above from counting as negative.
    return std::ranges::any_of(value, [](char c) { return (uchar(c) < 0x20 && c != '\t') || c == 0x7f; });
}

QByteArray quoted(const QByteArray& value)
{
    QByteArray escaped = value;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for the quotes
    // are not doubled again.
    escaped.replace('\\', "\\\\").replace('"', "\\\"");
    return '"' + escaped + '"';
}
} // namespace

std::optional<DigestChallenge> DigestChallenge::parse(const QByteArray& wwwAuthenticate)
{
    qsizetype at = 0;
    const QByteArray& text = wwwAuthenticate;
    while (at < text.size()) {
        while (at < text.size() && (isSpace(text[at]) || text[at] == ','))
            ++at;
        qsizetype end = at;
        while (end < text.size() && !isSpace(text[end]) && text[end] != ',')
            ++end;
        const QByteArray scheme = text.mid(at, end - at).toLower();
        at = end;
        const Params params = readParams(text, at);
        // One control character in any value drops the whole challenge, and the search moves on to
        // the next one.
        if (scheme != "digest" || std::ranges::any_of(params, hasControlCharacter))
            continue;
        DigestChallenge challenge;
        challenge.m_realm = params.value("realm");
        challenge.m_nonce = params.value("nonce");
        challenge.m_opaque = params.value("opaque");
        // The algorithm defaults to MD5 and is upper-cased, so md5-sess matches too.
        challenge.m_algorithm = params.value("algorithm", "MD5").toUpper();
        // A qop list such as "auth-int, auth" sets the flag through its "auth" entry. A missing
        // qop splits into one empty entry, which matches nothing.
        const QList<QByteArray> qops = params.value("qop").split(',');
        for (const QByteArray& qop : qops)
            challenge.m_qopAuth |= qop.trimmed().toLower() == "auth";
        const bool knownAlgorithm = challenge.m_algorithm == "MD5" || challenge.m_algorithm == "MD5-SESS" ||
                                    challenge.m_algorithm == "SHA-256" ||
                                    challenge.m_algorithm == "SHA-256-SESS";
        // A qop list without "auth", such as one offering only auth-int, makes the challenge
        // unusable.
        const bool knownQop = challenge.m_qopAuth || !params.contains("qop");
        if (!challenge.m_nonce.isEmpty() && knownAlgorithm && knownQop)
            return challenge;
    }
    return std::nullopt;
}

QByteArray DigestChallenge::authorization(const QString& user, const QString& password,
                                          const QByteArray& method, const QByteArray& uri,
                                          const QByteArray& cnonce)
{
    // SHA-256 and SHA-256-SESS hash with SHA-256; every other accepted algorithm hashes with MD5.
    const auto algorithm =
        m_algorithm.startsWith("SHA-256") ? QCryptographicHash::Sha256 : QCryptographicHash::Md5;
    const auto hash = [algorithm](const QByteArray& text) {
        return QCryptographicHash::hash(text, algorithm).toHex();
    };
    // The count goes up before use, so the first request sends 00000001, and the tenth sends
    // 0000000a.
    const QByteArray nc = QByteArray::number(++m_count, 16).rightJustified(8, '0');
    QByteArray ha1 = hash(user.toUtf8() + ':' + m_realm + ':' + password.toUtf8());
    // The -sess variants fold the nonce and the cnonce into HA1.
    if (m_algorithm.endsWith("-SESS"))
        ha1 = hash(ha1 + ':' + m_nonce + ':' + cnonce);
    const QByteArray ha2 = hash(method + ':' + uri);
    // With qop auth, the response also covers nc, cnonce and "auth"; without a qop it uses the
    // shorter form of nonce and HA2.
    const QByteArray response = m_qopAuth
                                    ? hash(ha1 + ':' + m_nonce + ':' + nc + ':' + cnonce + ":auth:" + ha2)
                                    : hash(ha1 + ':' + m_nonce + ':' + ha2);
    // The algorithm and, further on, qop and nc go out as bare tokens; every other value is
    // quoted.
    QByteArray header = "Digest username=" + quoted(user.toUtf8()) + ", realm=" + quoted(m_realm) +
                        ", nonce=" + quoted(m_nonce) + ", uri=" + quoted(uri) + ", algorithm=" + m_algorithm +
                        ", response=" + quoted(response);
    if (!m_opaque.isEmpty())
        header += ", opaque=" + quoted(m_opaque);
    if (m_qopAuth)
        header += ", qop=auth, nc=" + nc + ", cnonce=" + quoted(cnonce);
    return header;
}

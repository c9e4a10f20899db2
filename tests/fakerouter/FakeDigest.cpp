/*
 * Server side of HTTP Digest authentication with MD5 and qop auth. newNonce makes a random nonce
 * and challenge puts it into a WWW-Authenticate value. fields parses a client's Authorization
 * header into a map with lowercase keys. verify recomputes the expected response from that map and
 * the known credentials, so fields' output is what verify consumes.
 */
#include "fakerouter/FakeDigest.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {
QByteArray md5(const QByteArray& text)
{
    // Lowercase hex, because Digest hashes are chained and compared as text.
    return QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex();
}
} // namespace

QByteArray FakeDigest::newNonce()
{
    QByteArray bytes(16, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words, giving 32 uppercase hex characters.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return bytes.toHex().toUpper();
}

QByteArray FakeDigest::challenge(const QByteArray& nonce)
{
    return QByteArray("Digest realm=\"") + realm + "\", nonce=\"" + nonce + "\", algorithm=MD5, qop=\"auth\"";
}

QMap<QByteArray, QByteArray> FakeDigest::fields(const QByteArray& authorization)
{
    QMap<QByteArray, QByteArray> result;
    const QByteArray text = authorization.trimmed();
    // The scheme name is matched case-insensitively; any other scheme yields an empty map.
    if (!text.toLower().startsWith("digest "))
        return result;
    // 7 is the length of "digest ", where the first field begins.
    qsizetype at = 7;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == ','))
            ++at;
        const qsizetype equals = text.indexOf('=', at);
        if (equals < 0)
            break;
        const QByteArray key = text.mid(at, equals - at).trimmed().toLower();
        at = equals + 1;
        QByteArray value;
        // Quoted values run to the next quote with no escape handling and may hold commas;
        // unquoted values end at the next comma and are trimmed.
        if (at < text.size() && text[at] == '"') {
            const qsizetype close = text.indexOf('"', at + 1);
            // An unclosed quote stops parsing and keeps the fields read so far.
            if (close < 0)
                break;
            value = text.mid(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const qsizetype comma = text.indexOf(',', at);
            const qsizetype end = comma < 0 ? text.size() : comma;
            value = text.mid(at, end - at).trimmed();
            at = end;
        }
        // A repeated key keeps its last value.
        result.insert(key, value);
    }
    return result;
}

bool FakeDigest::verify(const QMap<QByteArray, QByteArray>& fields, const QByteArray& method,
                        const QString& user, const QString& password)
{
    // Username, realm and qop must match before any hashing.
    if (fields.value("username") != user.toUtf8() || fields.value("realm") != realm ||
        fields.value("qop") != "auth")
        return false;
    const QByteArray ha1 = md5(user.toUtf8() + ':' + realm + ':' + password.toUtf8());
    const QByteArray ha2 = md5(method + ':' + fields.value("uri"));
    // response = MD5(HA1:nonce:nc:cnonce:qop:HA2), with HA1 = MD5(user:realm:password) and HA2 =
    // MD5(method:uri); missing fields count as empty.
    const QByteArray expected = md5(ha1 + ':' + fields.value("nonce") + ':' + fields.value("nc") + ':' +
                                    fields.value("cnonce") + ':' + fields.value("qop") + ':' + ha2);
    return fields.value("response") == expected;
}

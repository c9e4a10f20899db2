#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// HTTP Digest authentication (RFC 7616) as the client answers the router's challenge. The network
// stack's own handling is not used: it cannot tell a Digest challenge from a Basic one, and the
// password must never go out in the clear.
class DigestChallenge
{
public:
    // The Digest challenge among the WWW-Authenticate challenges, if there is one that the client
    // can answer (MD5 or SHA-256, with or without "-sess"; qop "auth" or none) and whose values
    // hold no control characters.
    static std::optional<DigestChallenge> parse(const QByteArray& wwwAuthenticate);

    // The Authorization header for one request; each call uses the next nonce count.
    QByteArray authorization(const QString& user, const QString& password, const QByteArray& method,
                             const QByteArray& uri, const QByteArray& cnonce);

private:
    QByteArray m_realm;
    QByteArray m_nonce;
    QByteArray m_opaque;
    QByteArray m_algorithm = "MD5";
    bool m_qopAuth = false;
    quint32 m_count = 0;
};

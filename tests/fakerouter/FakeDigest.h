#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// HTTP Digest authentication as the router does it: MD5, qop "auth".
namespace FakeDigest {
inline constexpr char realm[] = "F!Box SOAP-Auth";

QByteArray newNonce();
// The WWW-Authenticate value of a challenge.
QByteArray challenge(const QByteArray& nonce);
// The fields of an Authorization header "Digest a=b, c="d"" ; empty when not Digest.
QMap<QByteArray, QByteArray> fields(const QByteArray& authorization);
// Whether the fields carry the right response for this request and these credentials.
bool verify(const QMap<QByteArray, QByteArray>& fields, const QByteArray& method, const QString& user,
            const QString& password);
} // namespace FakeDigest

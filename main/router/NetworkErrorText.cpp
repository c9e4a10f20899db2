/*
 * Maps Qt network and socket error codes to short German messages about the router connection. The
 * socket overload has no texts of its own: it turns each socket code into a network-reply code and
 * reuses the first switch, so both kinds of failure read alike and each text is kept in one place.
 */
#include "router/NetworkErrorText.h"

QString NetworkErrorText::german(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("FRITZ!Box lehnt die Verbindung ab");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("FRITZ!Box hat die Verbindung getrennt");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("FRITZ!Box-Adresse nicht gefunden");
    case QNetworkReply::TimeoutError:
    // abort() ends a reply with OperationCanceledError, as the request deadline does, so a
    // cancelled reply is shown as the router not answering.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Zeitüberschreitung: FRITZ!Box antwortet nicht");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Verschlüsselte Verbindung zur FRITZ!Box fehlgeschlagen");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("Netzwerk nicht verfügbar");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("Proxy-Fehler bei der Verbindung zur FRITZ!Box");
    // Any code not listed, including HTTP-level and content errors, falls back to a general
    // transfer error.
    default:
        return QStringLiteral("Übertragungsfehler bei der Verbindung zur FRITZ!Box");
    }
}

QString NetworkErrorText::german(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
        return german(QNetworkReply::ConnectionRefusedError);
    case QAbstractSocket::RemoteHostClosedError:
        return german(QNetworkReply::RemoteHostClosedError);
    case QAbstractSocket::HostNotFoundError:
        return german(QNetworkReply::HostNotFoundError);
    case QAbstractSocket::SocketTimeoutError:
        return german(QNetworkReply::TimeoutError);
    case QAbstractSocket::NetworkError:
        return german(QNetworkReply::UnknownNetworkError);
    case QAbstractSocket::ProxyAuthenticationRequiredError:
    case QAbstractSocket::ProxyConnectionRefusedError:
    case QAbstractSocket::ProxyConnectionClosedError:
    case QAbstractSocket::ProxyConnectionTimeoutError:
    case QAbstractSocket::ProxyNotFoundError:
    case QAbstractSocket::ProxyProtocolError:
        return german(QNetworkReply::UnknownProxyError);
    // UnknownServerError has no case above, so any unlisted socket error, say AddressInUseError,
    // lands on the general transfer text.
    default:
        return german(QNetworkReply::UnknownServerError);
    }
}

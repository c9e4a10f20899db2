/*
 * Turns a TR064Error into text in two forms: message gives the German sentence shown to the user,
 * and describe gives the fixed token the self-test prints. Each switch names every Kind and
 * returns from every case.
 */
#include "router/TR064Error.h"

#include "router/NetworkErrorText.h"

#include <QLocale>
#include <QMetaEnum>

TR064Error TR064Error::transport(QNetworkReply::NetworkError error, const QString& text)
{
    // The enumerator's name becomes the code that describe prints before the stack's text. For a
    // value the enum does not name, valueToKey gives null and the code is empty.
    const char* name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
    return TR064Error(Kind::Transport, int(error), QString::fromLatin1(name), text);
}

QString TR064Error::message() const
{
    switch (m_kind) {
    case Kind::Http:
        return QStringLiteral("HTTP-Fehler %1").arg(m_status);
    case Kind::Upnp:
        return QStringLiteral("FRITZ!Box-Fehler ") + m_code;
    case Kind::AuthFailed:
        return QStringLiteral("Anmeldung an der FRITZ!Box fehlgeschlagen");
    case Kind::NoCredentials:
        return QStringLiteral("Keine Zugangsdaten hinterlegt");
    case Kind::BadResponse:
        return QStringLiteral("Ungültige Antwort der FRITZ!Box");
    case Kind::Transport:
        // Here the status field holds the network error number, cast back to choose our German
        // text. The stack's own text appears only in describe.
        return NetworkErrorText::german(QNetworkReply::NetworkError(m_status));
    case Kind::TooLarge:
        // The status field holds the limit already shifted to MiB: maxBodySize of 64 MiB reads
        // "mehr als 64 MiB".
        return QStringLiteral("Antwort der FRITZ!Box zu groß (mehr als %1 MiB)").arg(m_status);
    case Kind::TooManyRounds:
        // German digit grouping: the limit of 5000000 rounds prints as "5.000.000".
        return QStringLiteral("Anmeldung abgebrochen: Die FRITZ!Box verlangt mehr als %1 Rechenrunden")
            .arg(QLocale(QLocale::German).toString(m_status));
    }
    // Reached only when m_kind holds a value outside the enum, since every named Kind returns
    // above.
    Q_UNREACHABLE();
}

QString TR064Error::describe() const
{
    switch (m_kind) {
    case Kind::Http:
        return QStringLiteral("http(%1)").arg(m_status);
    case Kind::Upnp:
        return QStringLiteral("upnp(\"%1\")").arg(m_code);
    case Kind::AuthFailed:
        return QStringLiteral("authFailed");
    case Kind::NoCredentials:
        return QStringLiteral("noCredentials");
    case Kind::BadResponse:
        return QStringLiteral("badResponse");
    case Kind::Transport:
        return QStringLiteral("network(%1: %2)").arg(m_code, m_text);
    case Kind::TooLarge:
        return QStringLiteral("tooLarge");
    case Kind::TooManyRounds:
        return QStringLiteral("tooManyRounds");
    }
    Q_UNREACHABLE();
}

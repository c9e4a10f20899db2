#pragma once

#include <QNetworkReply>
#include <QString>
#include <coroutine>
#include <cstddef>
#include <expected>

// The failure of a router request: the router's own answers (HTTP status, UPnP error code,
// refused login) and transport errors.
class TR064Error
{
public:
    enum class Kind {
        Http,
        Upnp,
        AuthFailed,
        NoCredentials,
        BadResponse,
        Transport,
        TooLarge,
        TooManyRounds
    };

    static TR064Error http(int status) { return TR064Error(Kind::Http, status, {}); }
    static TR064Error upnp(const QString& code) { return TR064Error(Kind::Upnp, 0, code); }
    static TR064Error authFailed() { return TR064Error(Kind::AuthFailed, 0, {}); }
    static TR064Error noCredentials() { return TR064Error(Kind::NoCredentials, 0, {}); }
    static TR064Error badResponse() { return TR064Error(Kind::BadResponse, 0, {}); }
    // A failure below HTTP; `text` is the network stack's own description, kept for the
    // self-test's report, while the user reads a German text of ours.
    static TR064Error transport(QNetworkReply::NetworkError error, const QString& text);
    // An answer body beyond the size any router document can have.
    static TR064Error tooLarge(qint64 limit) { return TR064Error(Kind::TooLarge, int(limit >> 20), {}); }
    // A login challenge that asks for more key-derivation rounds per stage than `limit`.
    static TR064Error tooManyRounds(int limit) { return TR064Error(Kind::TooManyRounds, limit, {}); }

    Kind kind() const { return m_kind; }

    // The German text shown to the user.
    QString message() const;
    // The stable textual form the self-test prints: authFailed, http(404), upnp("714") ...
    QString describe() const;

    bool operator==(const TR064Error&) const = default;

private:
    TR064Error(Kind kind, int status, QString code, QString text = {})
        : m_kind(kind), m_status(status), m_code(std::move(code)), m_text(std::move(text))
    {}

    Kind m_kind;
    int m_status;
    QString m_code;
    QString m_text;
};

template <class T> using TR064Result = std::expected<T, TR064Error>;

// GCC 12 cannot resolve QCoro's "handle != nullptr" check for a Task<TR064Result<QByteArray>>: the
// comparison operators of std::expected recurse through QByteArray's conversions. This exact match,
// found through TR064Error, settles the overload before they are looked at.
template <class Promise>
constexpr bool operator==(std::coroutine_handle<Promise> handle, std::nullptr_t) noexcept
{
    return !handle;
}

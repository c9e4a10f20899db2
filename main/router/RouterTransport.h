#pragma once

#include "router/DigestAuth.h"
#include "router/TR064Error.h"
#include "router/TR064Services.h"
#include "router/XMLLeaves.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>
#include <stop_token>

class QNetworkAccessManager;
class QNetworkRequest;
class QNetworkReply;

// The working half of TR064Client on the router thread: its network manager, the Digest answers,
// the session-id login and the reading of answers. Touched only on that thread, apart from the
// session-id cache, which sits under its lock.
class RouterTransport : public QObject
{
    Q_OBJECT
public:
    using Arguments = QMap<QString, QString>;

    RouterTransport(QString user, QString password);
    ~RouterTransport() override;

    // `url` is the whole address of the control URL; `web` the router's web interface, where the
    // login page and the home-automation requests are.
    QCoro::Task<TR064Result<XMLLeaves::Map>> soap(QString url, QString serviceType, QString action,
                                                  Arguments arguments);
    // One after the other, up to the first that fails: the answers, the failure last.
    QCoro::Task<QList<TR064Result<XMLLeaves::Map>>> soapInTurn(QString base, QList<TR064Action> actions);
    QCoro::Task<TR064Result<QByteArray>> fetch(QString url);
    // Downloads `url` and reads the answer with `reader`, both here.
    template <class Reader>
    auto read(QString url, Reader reader)
        -> QCoro::Task<TR064Result<std::invoke_result_t<Reader, const QByteArray&, std::stop_token>>>
    {
        const TR064Result<QByteArray> answer = co_await fetch(std::move(url));
        if (!answer)
            co_return std::unexpected(answer.error());
        auto result = reader(*answer, m_stop.get_token());
        // What a stopped reader got as far as is not the list.
        if (m_stop.stop_requested())
            co_return std::unexpected(TR064Error::authFailed());
        co_return result;
    }
    QCoro::Task<TR064Result<QByteArray>> load(QNetworkRequest request, QByteArray verb, QByteArray body);
    QCoro::Task<TR064Result<QString>> sid(QString web);
    QCoro::Task<TR064Result<QString>> aha(QString web, QString ain, QString command,
                                          std::optional<QString> parameter);

    // The client is gone: requests still running end as cancelled, later ones are not sent.
    // A login's key derivation and the reading of an answer stop on this and when the
    // application quits.
    void close();
    void ageSession(std::chrono::seconds age);

private:
    bool hasCredentials() const { return !m_password.isEmpty(); }
    bool asksForDigest(const QUrl& url) const;
    void authorize(QNetworkRequest& request, const QByteArray& verb);
    QNetworkReply* send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body);
    QCoro::Task<TR064Result<QString>> login(QString web);

    const QString m_user;
    const QString m_password;
    QNetworkAccessManager* m_network = nullptr; // made on the router thread at the first request
    bool m_closed = false;
    std::stop_source m_stop; // requested by close() and by quitting; thread-safe
    QMetaObject::Connection m_quitting;
    std::optional<DigestChallenge> m_digest; // the last challenge answered
    // Where the router asked for it: the folders (origin and path up to the last "/") of the
    // requests that drew a challenge. Only requests below one of them carry the answer ahead.
    QList<QUrl> m_protected;
    mutable QMutex m_lock;
    std::optional<QString> m_cachedSID;
    QFuture<TR064Result<QString>> m_login; // the login under way, if any
    // Monotonic, so that a change of the wall clock neither extends nor ends a session early.
    std::chrono::steady_clock::time_point m_sidTime;
};

#pragma once

#include "router/DigestAuth.h"
#include "router/TR064Error.h"
#include "router/TR064Services.h"
#include "router/XMLLeaves.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The one object through which the program talks HTTP to the router: TR-064 SOAP calls,
// plain downloads, the session-id login and home-automation commands.
// Lives on the GUI thread; every operation is a coroutine that never blocks it.
class TR064Client : public QObject
{
    Q_OBJECT
public:
    using Arguments = QMap<QString, QString>;

    TR064Client(QString host, QString user, QString password, QObject* parent = nullptr);
    ~TR064Client() override;

    bool hasCredentials() const { return !m_password.isEmpty(); }
    // "http://" + host + ":49000"
    QString baseURL() const;
    // "http://" + host (the router's web port)
    QString webURL() const;

    QCoro::Task<TR064Result<XMLLeaves::Map>> soap(QString controlURL, QString serviceType, QString action,
                                                  Arguments arguments = {});
    QCoro::Task<TR064Result<XMLLeaves::Map>> soap(const TR064Service& service, QString action,
                                                  Arguments arguments = {});
    QCoro::Task<TR064Result<QByteArray>> fetch(QString url);
    // Runs a prepared request and maps the HTTP status; soap, fetch and the login go through it.
    // A request without a transfer timeout of its own gets the client's 8 s; every request ends
    // after 60 s at the latest.
    QCoro::Task<TR064Result<QByteArray>> load(QNetworkRequest request, QByteArray verb = "GET",
                                              QByteArray body = {});

    // A session id from the router's login page, reused for 600 s. Callers that ask while a
    // login runs share it.
    QCoro::Task<TR064Result<QString>> sid();
    // Sends one home-automation command with a session id; answers the body as text.
    QCoro::Task<TR064Result<QString>> aha(QString ain, QString command,
                                          std::optional<QString> parameter = {});

    // The SOAP 1.1 envelope for one action, byte for byte as the router expects it.
    static QByteArray envelope(const QString& serviceType, const QString& action, const Arguments& arguments);
    static QString hex(QByteArrayView bytes);
    static QByteArray hexData(QStringView text);
    static QByteArray pbkdf2(QByteArrayView password, QByteArrayView salt, quint32 rounds);

    // Makes the cached session id older; tests only.
    void ageSessionForTesting(std::chrono::seconds age);
    // Shortens the 60 s a request may take as a whole; tests only.
    static void setDeadlineForTesting(std::chrono::milliseconds deadline);

    // Largest answer body accepted; beyond it a request fails instead of exhausting memory.
    static constexpr qint64 maxBodySize = 64 * 1024 * 1024;

private:
    void authorize(QNetworkRequest& request, const QByteArray& verb);
    QNetworkReply* send(const QNetworkRequest& request, const QByteArray& verb, const QByteArray& body);
    QCoro::Task<TR064Result<QString>> login();

    QString m_host;
    QString m_user;
    QString m_password;
    QNetworkAccessManager* m_network;
    std::optional<DigestChallenge> m_digest; // the last challenge answered
    QUrl m_digestURL;                        // the request that drew it
    mutable QMutex m_lock;
    std::optional<QString> m_cachedSID;
    QFuture<TR064Result<QString>> m_login; // the login under way, if any
    // Monotonic, so that a change of the wall clock neither extends nor ends a session early.
    std::chrono::steady_clock::time_point m_sidTime;
};

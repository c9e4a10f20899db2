#pragma once

#include "router/RouterThread.h"
#include "router/RouterTransport.h"
#include "router/TR064Error.h"
#include "router/TR064Services.h"
#include "router/XMLLeaves.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QMap>
#include <QNetworkRequest>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>
#include <stop_token>

// The one object through which the program talks HTTP to the router: TR-064 SOAP calls,
// plain downloads, the session-id login and home-automation commands.
// Its coroutines are awaited on the thread that made the client; each request, its Digest
// answer and the reading of its answer run on the router thread, and the awaiting coroutine
// gets the outcome from one queued call.
class TR064Client : public QObject
{
    Q_OBJECT
public:
    using Arguments = QMap<QString, QString>;

    TR064Client(QString host, QString user, QString password, QObject* parent = nullptr);
    // Requests still running end as cancelled (authFailed).
    ~TR064Client() override;

    bool hasCredentials() const { return !m_password.isEmpty(); }
    const QString& password() const { return m_password; }
    // "http://" + host + ":49000"
    QString baseURL() const;
    // "http://" + host (the router's web port)
    QString webURL() const;

    QCoro::Task<TR064Result<XMLLeaves::Map>> soap(QString controlURL, QString serviceType, QString action,
                                                  Arguments arguments = {});
    QCoro::Task<TR064Result<XMLLeaves::Map>> soap(const TR064Service& service, QString action,
                                                  Arguments arguments = {});
    // Sends `actions` one after the other, up to the first that fails, and hands back all their
    // answers at once (the failure last): one wake-up of the caller's thread for all of them.
    QCoro::Task<QList<TR064Result<XMLLeaves::Map>>> soapInTurn(QList<TR064Action> actions);
    QCoro::Task<TR064Result<QByteArray>> fetch(QString url);
    // Downloads `url` and reads the answer with `reader`, a function of the bytes and a stop token
    // that may run on any thread: the reading stays off the caller's thread. The token is requested
    // when the client goes or the application quits; a long reading then gives up, and the fetch
    // ends as cancelled (authFailed).
    template <class Reader>
    QCoro::Task<TR064Result<std::invoke_result_t<Reader, const QByteArray&, std::stop_token>>>
    fetch(QString url, Reader reader)
    {
        return RouterThread::run(m_transport,
                                 [url = std::move(url), reader = std::move(reader)](RouterTransport& router) {
                                     return router.read(url, reader);
                                 });
    }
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
    // PBKDF2-HMAC-SHA256, a 32-byte key; 0 rounds or more than fit an int give 32 zero bytes.
    static QByteArray pbkdf2(QByteArrayView password, QByteArrayView salt, quint32 rounds);
    // The same, computed in pieces of rounds: nothing once `stop` is requested, looked at between
    // two pieces.
    static std::optional<QByteArray> stoppablePbkdf2(QByteArrayView password, QByteArrayView salt,
                                                     quint32 rounds, std::stop_token stop);

    // Makes the cached session id older; tests only.
    void ageSessionForTesting(std::chrono::seconds age);
    // The longest a request may take as a whole (60 s), shortened only by tests.
    static int deadline();
    static void setDeadlineForTesting(std::chrono::milliseconds deadline);

    // Largest answer body accepted; beyond it a request fails instead of exhausting memory.
    static constexpr qint64 maxBodySize = 64 * 1024 * 1024;

private:
    QString m_host;
    QString m_password;
    std::shared_ptr<RouterTransport> m_transport;
};

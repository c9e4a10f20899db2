#include "router/RouterTransport.h"

#include "router/RouterThread.h"
#include "router/TR064Client.h"

#include <QCoreApplication>
#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {
// Silence allowed between two pieces of an answer before a request is given up.
constexpr int transferTimeoutMs = 8000;
constexpr const char* tooLargeProperty = "zorvaneTooLarge";
constexpr const char* cancelledProperty = "zorvaneCancelled";

struct DeleteLater
{
    void operator()(QNetworkReply* reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, DeleteLater>;

bool isHTTP(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// The text must parse strictly into an absolute web URL; anything else is never sent. The router
// names the URLs of its lists, so a file: or data: URL from it must not reach local data.
std::optional<QUrl> absoluteURL(const QString& text)
{
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || !isHTTP(url))
        return std::nullopt;
    return url;
}

// The folder a request lies in, with its origin: the path up to and including its last "/".
QUrl folderOf(const QUrl& url)
{
    QUrl folder = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveFilename);
    if (folder.path().isEmpty())
        folder.setPath(QStringLiteral("/"));
    return folder;
}

// A Digest answer is sent ahead only below a folder whose request drew the challenge: anywhere
// else it would hand out material for guessing the password, to the router's open services too.
bool below(const QUrl& url, const QUrl& folder)
{
    const int defaultPort = url.scheme() == QLatin1String("https") ? 443 : 80;
    return url.scheme() == folder.scheme() && url.host() == folder.host() &&
           url.port(defaultPort) == folder.port(defaultPort) && url.path().startsWith(folder.path());
}

// Aborts the reply as soon as the announced or the received body passes the bound.
void limitBodySize(QNetworkReply* reply)
{
    const auto check = [reply](qint64 size) {
        if (size > TR064Client::maxBodySize && !reply->property(tooLargeProperty).toBool()) {
            reply->setProperty(tooLargeProperty, true);
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, check] {
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known)
            check(length);
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [check](qint64 received, qint64) { check(received); });
}

// A 401 that reached a client that still exists.
bool refused(const QNetworkReply& reply)
{
    return !reply.property(cancelledProperty).toBool() &&
           reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401;
}

bool isTransportError(QNetworkReply::NetworkError error, bool hasStatus)
{
    if (error == QNetworkReply::NoError)
        return false;
    // Network and proxy layer errors (1..199) and broken HTTP framing are transport failures even
    // when a status line has already arrived, for example a body cut off after its headers.
    return !hasStatus || error < QNetworkReply::ContentAccessDenied ||
           error == QNetworkReply::ProtocolFailure;
}

TR064Result<QByteArray> outcome(QNetworkReply& reply)
{
    if (reply.property(tooLargeProperty).toBool())
        return std::unexpected(TR064Error::tooLarge(TR064Client::maxBodySize));
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply.error();
    if (isTransportError(error, status.isValid())) {
        if (error == QNetworkReply::AuthenticationRequiredError || reply.property(cancelledProperty).toBool())
            return std::unexpected(TR064Error::authFailed());
        // Qt ends a request whose transfer timeout ran out as cancelled, and so does the deadline.
        if (error == QNetworkReply::OperationCanceledError)
            return std::unexpected(
                TR064Error::transport(QNetworkReply::TimeoutError, QStringLiteral("Operation timed out")));
        return std::unexpected(TR064Error::transport(error, reply.errorString()));
    }
    QByteArray body = reply.readAll();
    if (!status.isValid())
        return body;
    const int code = status.toInt();
    if (code == 401)
        return std::unexpected(TR064Error::authFailed());
    if (code < 400)
        return body;
    if (code == 500) {
        const QString upnp = XMLLeaves::parse(body).value(QStringLiteral("errorCode"));
        if (upnp == QLatin1String("606"))
            return std::unexpected(TR064Error::authFailed());
        return std::unexpected(TR064Error::upnp(upnp.isEmpty() ? QStringLiteral("500") : upnp));
    }
    return std::unexpected(TR064Error::http(code));
}
} // namespace

RouterTransport::RouterTransport(QString user, QString password)
    : m_user(std::move(user)), m_password(std::move(password))
{
    // The process must not outlive "Beenden" by the seconds a login's key or the reading of a long
    // list may take.
    if (const QCoreApplication* app = QCoreApplication::instance())
        m_quitting = connect(app, &QCoreApplication::aboutToQuit, app,
                             [stop = m_stop]() mutable { stop.request_stop(); });
    moveToThread(RouterThread::thread());
}

RouterTransport::~RouterTransport()
{
    disconnect(m_quitting);
}

void RouterTransport::close()
{
    m_closed = true;
    m_stop.request_stop();
    if (!m_network)
        return;
    // Their callers are resumed with authFailed.
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
        reply->setProperty(cancelledProperty, true);
        reply->abort();
    }
}

QCoro::Task<TR064Result<XMLLeaves::Map>> RouterTransport::soap(QString url, QString serviceType,
                                                               QString action, Arguments arguments)
{
    const std::optional<QUrl> parsed = absoluteURL(url);
    if (!parsed)
        co_return std::unexpected(TR064Error::badResponse());
    QNetworkRequest request(*parsed);
    request.setRawHeader("Content-Type", "text/xml; charset=\"utf-8\"");
    request.setRawHeader("SOAPAction", (serviceType + u'#' + action).toUtf8());
    const TR064Result<QByteArray> answer =
        co_await load(request, "POST", TR064Client::envelope(serviceType, action, arguments));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return XMLLeaves::parse(*answer);
}

QCoro::Task<QList<TR064Result<XMLLeaves::Map>>> RouterTransport::soapInTurn(QString base,
                                                                            QList<TR064Action> actions)
{
    QList<TR064Result<XMLLeaves::Map>> answers;
    for (const TR064Action& action : actions) {
        answers.append(co_await soap(base + action.service.controlURL, action.service.serviceType,
                                     action.action, action.arguments));
        if (!answers.last())
            break;
    }
    co_return answers;
}

QCoro::Task<TR064Result<QByteArray>> RouterTransport::fetch(QString url)
{
    const std::optional<QUrl> parsed = absoluteURL(url);
    if (!parsed)
        co_return std::unexpected(TR064Error::badResponse());
    co_return co_await load(QNetworkRequest(*parsed), "GET", {});
}

QCoro::Task<TR064Result<QByteArray>> RouterTransport::load(QNetworkRequest request, QByteArray verb,
                                                           QByteArray body)
{
    if (m_closed)
        co_return std::unexpected(TR064Error::authFailed());
    if (request.transferTimeout() == 0)
        request.setTransferTimeout(transferTimeoutMs);
    // The last challenge is answered again at once where the router asked for it, as a browser
    // does; a fresh challenge is answered once per request, so a wrong password ends at the second.
    if (m_digest && hasCredentials() && asksForDigest(request.url()))
        authorize(request, verb);
    ReplyPtr reply(send(request, verb, body));
    co_await reply.get();
    if (refused(*reply) && hasCredentials()) {
        if (auto challenge = DigestChallenge::parse(reply->rawHeader("WWW-Authenticate"))) {
            m_digest = std::move(challenge);
            if (const QUrl folder = folderOf(request.url()); !m_protected.contains(folder))
                m_protected.append(folder);
            authorize(request, verb);
            reply.reset(send(request, verb, body));
            co_await reply.get();
            // A refused password is not sent ahead again: every request then tries it only once,
            // and the router's lock-out after failed logins is not reached twice as fast.
            if (refused(*reply)) {
                m_digest.reset();
                m_protected.clear();
            }
        }
    }
    co_return outcome(*reply);
}

bool RouterTransport::asksForDigest(const QUrl& url) const
{
    return std::ranges::any_of(m_protected, [&url](const QUrl& folder) { return below(url, folder); });
}

void RouterTransport::authorize(QNetworkRequest& request, const QByteArray& verb)
{
    QByteArray uri =
        request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (uri.isEmpty())
        uri = "/";
    const QByteArray cnonce = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    request.setRawHeader("Authorization", m_digest->authorization(m_user, m_password, verb, uri, cnonce));
}

QNetworkReply* RouterTransport::send(const QNetworkRequest& request, const QByteArray& verb,
                                     const QByteArray& body)
{
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkReply* reply = verb == "GET" && body.isEmpty()
                               ? m_network->get(request)
                               : m_network->sendCustomRequest(request, verb, body);
    limitBodySize(reply);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(TR064Client::deadline());
    return reply;
}

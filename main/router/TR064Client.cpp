#include "router/TR064Client.h"

#include "router/RouterPorts.h"

#include <QCoro/QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QTimer>
#include <atomic>
#include <memory>

namespace {
// Silence allowed between two pieces of an answer before a request is given up.
constexpr int transferTimeoutMs = 8000;
// Longest a request may take as a whole, however steadily the answer trickles in.
std::atomic<int> deadlineMs = 60000;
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

// A Digest answer is sent ahead only where its challenge came from: anywhere else it would hand
// out material for guessing the password.
bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const int defaultPort = a.scheme() == QLatin1String("https") ? 443 : 80;
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port(defaultPort) == b.port(defaultPort);
}

QString escaped(QString value)
{
    return value.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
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

TR064Client::TR064Client(QString host, QString user, QString password, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_user(std::move(user)), m_password(std::move(password)),
      m_network(new QNetworkAccessManager(this))
{
    // Challenges are answered in load(): left alone, the network manager ends them with 401.
}

TR064Client::~TR064Client()
{
    // Requests still running end as cancelled, so their callers are resumed before the
    // network manager goes away.
    for (QNetworkReply* reply : m_network->findChildren<QNetworkReply*>()) {
        reply->setProperty(cancelledProperty, true);
        reply->abort();
    }
}

QString TR064Client::baseURL() const
{
    return QStringLiteral("http://%1:%2").arg(m_host).arg(RouterPorts::current().tr064);
}

QString TR064Client::webURL() const
{
    const quint16 port = RouterPorts::current().web;
    if (port == 80)
        return QStringLiteral("http://") + m_host;
    return QStringLiteral("http://%1:%2").arg(m_host).arg(port);
}

QByteArray TR064Client::envelope(const QString& serviceType, const QString& action,
                                 const Arguments& arguments)
{
    QString elements;
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        elements += u'<' + it.key() + u'>' + escaped(it.value()) + QLatin1String("</") + it.key() + u'>';
    const QString text = QLatin1String("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                       "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                                       "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n"
                                       "<s:Body><u:") +
                         action + QLatin1String(" xmlns:u=\"") + serviceType + QLatin1String("\">") +
                         elements + QLatin1String("</u:") + action + QLatin1String("></s:Body></s:Envelope>");
    return text.toUtf8();
}

QCoro::Task<TR064Result<XMLLeaves::Map>> TR064Client::soap(QString controlURL, QString serviceType,
                                                           QString action, Arguments arguments)
{
    const std::optional<QUrl> url = absoluteURL(baseURL() + controlURL);
    if (!url)
        co_return std::unexpected(TR064Error::badResponse());
    QNetworkRequest request(*url);
    request.setRawHeader("Content-Type", "text/xml; charset=\"utf-8\"");
    request.setRawHeader("SOAPAction", (serviceType + u'#' + action).toUtf8());
    const TR064Result<QByteArray> answer =
        co_await load(request, "POST", envelope(serviceType, action, arguments));
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return XMLLeaves::parse(*answer);
}

QCoro::Task<TR064Result<XMLLeaves::Map>> TR064Client::soap(const TR064Service& service, QString action,
                                                           Arguments arguments)
{
    return soap(service.controlURL, service.serviceType, std::move(action), std::move(arguments));
}

QCoro::Task<TR064Result<QByteArray>> TR064Client::fetch(QString url)
{
    const std::optional<QUrl> parsed = absoluteURL(url);
    if (!parsed)
        co_return std::unexpected(TR064Error::badResponse());
    co_return co_await load(QNetworkRequest(*parsed));
}

QCoro::Task<TR064Result<QByteArray>> TR064Client::load(QNetworkRequest request, QByteArray verb,
                                                       QByteArray body)
{
    if (request.transferTimeout() == 0)
        request.setTransferTimeout(transferTimeoutMs);
    // The last challenge is answered again at once, as a browser does; a fresh challenge is
    // answered once per request, so a wrong password ends at the second one.
    if (m_digest && hasCredentials() && sameOrigin(m_digestURL, request.url()))
        authorize(request, verb);
    ReplyPtr reply(send(request, verb, body));
    co_await reply.get();
    // The client may be gone by now (its requests then end as cancelled): touch only the reply.
    if (refused(*reply) && hasCredentials()) {
        if (auto challenge = DigestChallenge::parse(reply->rawHeader("WWW-Authenticate"))) {
            m_digest = std::move(challenge);
            m_digestURL = request.url();
            authorize(request, verb);
            reply.reset(send(request, verb, body));
            co_await reply.get();
            // A refused password is not sent ahead again: every request then tries it only once,
            // and the router's lock-out after failed logins is not reached twice as fast.
            if (refused(*reply))
                m_digest.reset();
        }
    }
    co_return outcome(*reply);
}

void TR064Client::authorize(QNetworkRequest& request, const QByteArray& verb)
{
    QByteArray uri =
        request.url().toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (uri.isEmpty())
        uri = "/";
    const QByteArray cnonce = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    request.setRawHeader("Authorization", m_digest->authorization(m_user, m_password, verb, uri, cnonce));
}

QNetworkReply* TR064Client::send(const QNetworkRequest& request, const QByteArray& verb,
                                 const QByteArray& body)
{
    QNetworkReply* reply = verb == "GET" && body.isEmpty()
                               ? m_network->get(request)
                               : m_network->sendCustomRequest(request, verb, body);
    limitBodySize(reply);
    auto* deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
    deadline->start(deadlineMs.load());
    return reply;
}

void TR064Client::setDeadlineForTesting(std::chrono::milliseconds deadline)
{
    deadlineMs = int(deadline.count());
}

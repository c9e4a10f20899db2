/*
 * Hands each client call to the transport on the router thread. URLs and arguments are captured on
 * the caller's thread, and RouterThread::run runs the transport's matching coroutine with them and
 * brings the result back. The client holds the transport only through a shared pointer. Whatever
 * else holds that pointer keeps the transport alive after the client goes. The file also builds
 * the SOAP envelope and keeps the request deadline that tests may shorten.
 */
#include "router/TR064Client.h"

#include "router/RouterPorts.h"

#include <atomic>

namespace {
// Longest a request may take as a whole, however steadily the answer trickles in.
std::atomic<int> deadlineMs = 60000;

// Escapes the three characters that would break an XML element's text. Quotes can stay, since
// envelope only puts values inside elements, never in attributes.
QString escaped(QString value)
{
    // The ampersand goes first, or the entities added next would be escaped a second time: "a<b&c"
    // becomes "a&lt;b&amp;c", not "a&amp;lt;b&amp;c".
    return value.replace(u'&', QLatin1String("&amp;"))
        .replace(u'<', QLatin1String("&lt;"))
        .replace(u'>', QLatin1String("&gt;"));
}
} // namespace

// The password is copied here for hasCredentials and password() and then moved into the transport.
// The host stays with the client, which builds every URL.
TR064Client::TR064Client(QString host, QString user, QString password, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_password(password),
      // Goes on the router thread once the last request that holds it has ended there.
      m_transport(new RouterTransport(std::move(user), std::move(password)),
                  [](RouterTransport* transport) { transport->deleteLater(); })
{}

TR064Client::~TR064Client()
{
    // The transport is the context object, so the queued lambda runs on the transport's own
    // thread. The lambda's copy of the pointer keeps the transport alive until close has run
    // there, even though the client is already gone by then.
    QMetaObject::invokeMethod(
        m_transport.get(), [transport = m_transport] { transport->close(); }, Qt::QueuedConnection);
}

QString TR064Client::baseURL() const
{
    // The port is read on every call, so each request uses the ports current at the moment it is
    // made.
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
    // Elements follow the map's key order, which QMap keeps sorted, not the order the caller
    // inserted them. Only values are escaped: {NewIndex: "1"} gives "<NewIndex>1</NewIndex>".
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
    // The URL is built here on the caller's thread, where the ports are read. The lambda then
    // carries only finished strings to the router thread.
    return RouterThread::run(m_transport, [url = baseURL() + controlURL, serviceType = std::move(serviceType),
                                           action = std::move(action),
                                           arguments = std::move(arguments)](RouterTransport& router) {
        return router.soap(url, serviceType, action, arguments);
    });
}

QCoro::Task<TR064Result<XMLLeaves::Map>> TR064Client::soap(const TR064Service& service, QString action,
                                                           Arguments arguments)
{
    return soap(service.controlURL, service.serviceType, std::move(action), std::move(arguments));
}

QCoro::Task<QList<TR064Result<XMLLeaves::Map>>> TR064Client::soapInTurn(QList<TR064Action> actions)
{
    return RouterThread::run(m_transport,
                             [base = baseURL(), actions = std::move(actions)](RouterTransport& router) {
                                 return router.soapInTurn(base, actions);
                             });
}

QCoro::Task<TR064Result<QByteArray>> TR064Client::fetch(QString url)
{
    return RouterThread::run(m_transport,
                             [url = std::move(url)](RouterTransport& router) { return router.fetch(url); });
}

QCoro::Task<TR064Result<QByteArray>> TR064Client::load(QNetworkRequest request, QByteArray verb,
                                                       QByteArray body)
{
    return RouterThread::run(m_transport,
                             [request = std::move(request), verb = std::move(verb), body = std::move(body)](
                                 RouterTransport& router) { return router.load(request, verb, body); });
}

QCoro::Task<TR064Result<QString>> TR064Client::sid()
{
    // webURL is taken now. While the cached session id is younger than its lifetime, the transport
    // answers without sending any request.
    return RouterThread::run(m_transport,
                             [web = webURL()](RouterTransport& router) { return router.sid(web); });
}

QCoro::Task<TR064Result<QString>> TR064Client::aha(QString ain, QString command,
                                                   std::optional<QString> parameter)
{
    // The AIN, command and parameter go to the transport as given. The transport removes blanks
    // from the AIN and percent-encodes each of them into the query.
    return RouterThread::run(m_transport, [web = webURL(), ain = std::move(ain), command = std::move(command),
                                           parameter = std::move(parameter)](RouterTransport& router) {
        return router.aha(web, ain, command, parameter);
    });
}

void TR064Client::ageSessionForTesting(std::chrono::seconds age)
{
    // Called directly from the client's thread: ageSession takes the transport's lock, the same
    // one the login holds while it stores a new session id.
    m_transport->ageSession(age);
}

int TR064Client::deadline()
{
    // The value is atomic, so a test may change it from its own thread while another thread reads
    // it.
    return deadlineMs.load();
}

void TR064Client::setDeadlineForTesting(std::chrono::milliseconds deadline)
{
    deadlineMs = int(deadline.count());
}

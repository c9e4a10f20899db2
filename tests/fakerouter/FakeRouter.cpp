/*
 * Owns the server thread and a shared Routes table. The public setters write to Routes under its
 * lock from the test's thread, while the FakeRouterServer on the server thread reads the same
 * table when answering. Work that must happen on the server thread, listening and destroying the
 * server, goes through blocking queued calls, so start returns only after the ports are bound. The
 * static helpers wrap SOAP responses and faults in a shared envelope head and tail.
 */
#include "fakerouter/FakeRouter.h"

#include "fakerouter/FakeRouterRoutes.h"
#include "fakerouter/FakeRouterServer.h"

#include <QThread>

namespace {
const QString envelopeHead =
    QStringLiteral("<?xml version=\"1.0\"?>\n"
                   "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                   "s:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">\n<s:Body>\n");
const QString envelopeTail = QStringLiteral("</s:Body>\n</s:Envelope>\n");
} // namespace

FakeRouter::FakeRouter(QObject* parent)
    : QObject(parent), m_thread(new QThread), m_routes(std::make_shared<Routes>())
{
    m_thread->setObjectName(QStringLiteral("fakerouter"));
    // Created here and moved before the thread starts, so all of its later events run on the
    // router thread.
    m_server = new FakeRouterServer(m_routes);
    m_server->moveToThread(m_thread);
    m_thread->start();
}

FakeRouter::~FakeRouter()
{
    // The server is deleted on its own thread, where its sockets live. Because the call blocks,
    // the destructor must not run on thread() itself, or it would wait on itself. Only after that
    // is the event loop stopped and joined.
    QMetaObject::invokeMethod(
        m_server, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

bool FakeRouter::start(quint16 tr064Port, quint16 webPort)
{
    bool listening = false;
    quint16 tr064 = 0;
    quint16 web = 0;
    // Capturing locals by reference works only because the blocking call returns after the lambda
    // has run.
    QMetaObject::invokeMethod(
        m_server,
        [&] {
            listening = m_server->listen(tr064Port, webPort);
            // Read after listen, so a requested port of 0 reports the port actually bound.
            tr064 = m_server->port(Port::TR064);
            web = m_server->port(Port::Web);
        },
        Qt::BlockingQueuedConnection);
    // Stored under the routes lock, so handlers on the router thread can read ports() without a
    // queued call, which would deadlock there.
    QMutexLocker locker(&m_routes->lock);
    m_ports.tr064 = tr064;
    m_ports.web = web;
    return listening;
}

// Handlers may ask too, on the router's own thread: no round trip to it here.
RouterPorts FakeRouter::ports() const
{
    QMutexLocker locker(&m_routes->lock);
    return m_ports;
}

void FakeRouter::useForClients() const
{
    RouterPorts::override(ports());
}

void FakeRouter::setCallMonitorPort(quint16 port)
{
    QMutexLocker locker(&m_routes->lock);
    m_ports.callMonitor = port;
}

void FakeRouter::setCredentials(const QString& user, const QString& password)
{
    QMutexLocker locker(&m_routes->lock);
    m_routes->user = user;
    m_routes->password = password;
}

void FakeRouter::onSoap(const QString& controlURL, const QString& action, SoapHandler handler)
{
    QMutexLocker locker(&m_routes->lock);
    // The control URL also goes into the set of SOAP URLs. The handler is keyed by URL and action
    // joined with '#', for example "/upnp/control/hosts#GetInfo".
    m_routes->soapURLs.insert(controlURL);
    m_routes->soap.insert(controlURL + u'#' + action, std::move(handler));
}

void FakeRouter::onSoap(const QString& controlURL, const QString& action, const SoapAnswer& answer)
{
    // The answer is copied into the handler and returned unchanged on every call.
    onSoap(controlURL, action, [answer](const Arguments&) { return answer; });
}

void FakeRouter::onGet(const QString& path, Handler handler, Port port)
{
    QMutexLocker locker(&m_routes->lock);
    // Keyed by port, method and path, so one path can have different handlers on the two ports and
    // for GET and POST.
    m_routes->handlers.insert(Routes::key(port, "GET", path), std::move(handler));
}

void FakeRouter::onPost(const QString& path, Handler handler, Port port)
{
    QMutexLocker locker(&m_routes->lock);
    m_routes->handlers.insert(Routes::key(port, "POST", path), std::move(handler));
}

void FakeRouter::setDocument(const QString& path, const QByteArray& body, Port port,
                             const QByteArray& contentType)
{
    // The Response is built once and copied for each request.
    onGet(
        path, [response = Response(200, body, contentType)](const Request&) { return response; }, port);
}

void FakeRouter::setAuthRequired(const QString& path, bool required)
{
    QMutexLocker locker(&m_routes->lock);
    m_routes->authRequired.insert(path, required);
}

void FakeRouter::setFault(const QString& path, Fault fault, int delayMs)
{
    QMutexLocker locker(&m_routes->lock);
    m_routes->faults.insert(path, {fault, delayMs});
}

void FakeRouter::setRewrites(const QString& path, const Replacements& replacements)
{
    QMutexLocker locker(&m_routes->lock);
    // An empty list removes the path's entry instead of storing an empty one.
    if (replacements.isEmpty())
        m_routes->rewrites.remove(path);
    else
        m_routes->rewrites.insert(path, replacements);
}

QList<FakeRouter::Request> FakeRouter::requests() const
{
    QMutexLocker locker(&m_routes->lock);
    // Returns a copy, so the test can inspect it while the server keeps recording.
    return m_routes->recorded;
}

void FakeRouter::clearRequests()
{
    QMutexLocker locker(&m_routes->lock);
    m_routes->recorded.clear();
}

QByteArray FakeRouter::faultBody(const QString& code)
{
    // Only the code is escaped and placed in errorCode; faultstring and errorDescription are
    // fixed.
    return (envelopeHead +
            QStringLiteral(
                "<s:Fault>\n<faultcode>s:Client</faultcode>\n<faultstring>UPnPError</faultstring>\n"
                "<detail>\n<UPnPError xmlns=\"urn:schemas-upnp-org:control-1-0\">\n"
                "<errorCode>%1</errorCode>\n<errorDescription>Error</errorDescription>\n"
                "</UPnPError>\n</detail>\n</s:Fault>\n")
                .arg(code.toHtmlEscaped()) +
            envelopeTail)
        .toUtf8();
}

QByteArray FakeRouter::soapBody(const QString& action, const QString& serviceType,
                                const QList<std::pair<QString, QString>>& leaves)
{
    // Action and service type go in unescaped; for action "GetInfo" the element is
    // u:GetInfoResponse in the given namespace.
    QString body = envelopeHead + QStringLiteral("<u:%1Response xmlns:u=\"%2\">\n").arg(action, serviceType);
    for (const auto& [name, value] : leaves)
        body += QStringLiteral("<%1>%2</%1>\n").arg(name, value.toHtmlEscaped());
    body += QStringLiteral("</u:%1Response>\n").arg(action) + envelopeTail;
    return body.toUtf8();
}

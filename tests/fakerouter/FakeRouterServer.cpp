/*
 * Serves the fake router over HTTP/1.1 on two localhost ports, one for TR-064 and one for the web
 * pages. Each accepted socket gets a Connection holding its port, a byte buffer and a busy flag.
 * On readyRead, serve() appends to the buffer, cuts out one complete request, asks the shared
 * Routes for a Decision and hands it to respond(). While busy, bytes only accumulate; respond()
 * clears busy on keep-alive connections and queues serve() again for requests already buffered.
 * Decisions can also stay silent, delay, trickle, truncate, drop the length or reset the
 * connection.
 */
#include "fakerouter/FakeRouterServer.h"

#include "fakerouter/FakeRouterRoutes.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <sys/socket.h>

namespace {
// A buffer that grows past this without the blank line ending the head gets the connection
// aborted.
constexpr qsizetype maxHeaderSize = 64 * 1024;

// A status missing here, such as the 400 for malformed requests, gets the generic phrase.
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// Parses the head of a request ("GET /x?y HTTP/1.1" and header lines); false when malformed.
bool parseHead(const QByteArray& head, FakeRouter::Request& request)
{
    // Lines keep their trailing '\r' after splitting on '\n'; trimmed() removes it below.
    const QList<QByteArray> lines = head.split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    // Needs exactly method, target and version, e.g. "GET /a%20b?x=1 HTTP/1.1" gives path "/a b"
    // and the query "x=1", left encoded.
    if (first.size() != 3 || !first[2].startsWith("HTTP/1."))
        return false;
    request.method = first[0];
    const QByteArray target = first[1];
    const qsizetype question = target.indexOf('?');
    request.path = QUrl::fromPercentEncoding(target.left(question < 0 ? target.size() : question));
    request.query = question < 0 ? QString() : QString::fromUtf8(target.mid(question + 1));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // Lines without a name before the colon are skipped; names are lowercased, so header
        // lookups must use lowercase.
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                   lines[i].mid(colon + 1).trimmed());
    }
    return true;
}

// Writes one byte per interval, then closes; the timer dies with the socket.
void trickle(QTcpSocket* socket, const QByteArray& bytes, int intervalMs)
{
    auto* timer = new QTimer(socket);
    // sent counts the bytes written so far; 100 bytes at 50 ms take 100 ticks to write and a 101st
    // to close, about 5.05 s.
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, bytes, sent = qsizetype(0)]() mutable {
        if (sent == bytes.size()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
        }
        socket->write(bytes.mid(sent++, 1));
    });
    timer->start(intervalMs);
}

// Closes with a TCP reset (no lingering) instead of an orderly shutdown.
void reset(QTcpSocket* socket)
{
    // Linger on with a zero timeout makes closing the socket send a reset instead of a FIN.
    const linger option{1, 0};
    ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &option, sizeof option);
    socket->abort();
}
} // namespace

// The routes are shared with the test's thread, which keeps changing them while this object
// answers.
FakeRouterServer::FakeRouterServer(std::shared_ptr<FakeRouter::Routes> routes) : m_routes(std::move(routes))
{}

// True only if both servers listen; a failed one stays null and port() reports 0 for it. Passing 0
// lets the system pick a free port.
bool FakeRouterServer::listen(quint16 tr064Port, quint16 webPort)
{
    m_tr064 = addServer(FakeRouter::Port::TR064, tr064Port);
    m_web = addServer(FakeRouter::Port::Web, webPort);
    return m_tr064 && m_web;
}

quint16 FakeRouterServer::port(FakeRouter::Port port) const
{
    const QTcpServer* server = port == FakeRouter::Port::TR064 ? m_tr064 : m_web;
    return server ? server->serverPort() : 0;
}

QTcpServer* FakeRouterServer::addServer(FakeRouter::Port port, quint16 number)
{
    // Bound to localhost only, so nothing outside the machine can connect.
    auto* server = new QTcpServer(this);
    if (!server->listen(QHostAddress::LocalHost, number)) {
        delete server;
        return nullptr;
    }
    connect(server, &QTcpServer::newConnection, this, [this, server, port] { accept(server, port); });
    return server;
}

void FakeRouterServer::accept(QTcpServer* server, FakeRouter::Port port)
{
    // One newConnection signal can stand for several sockets, so all pending ones are taken.
    while (QTcpSocket* socket = server->nextPendingConnection()) {
        m_connections.insert(socket, Connection{port, {}, false});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        // deleteLater because the socket is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_connections.remove(socket);
            socket->deleteLater();
        });
    }
}

void FakeRouterServer::serve(QTcpSocket* socket)
{
    // A readyRead can still arrive after the entry was removed; it is ignored.
    auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return;
    Connection& connection = *found;
    // Bytes are buffered before the busy check, so data arriving during an answer is kept for the
    // next serve().
    connection.buffer += socket->readAll();
    if (connection.busy)
        return;
    const qsizetype headEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        if (connection.buffer.size() > maxHeaderSize)
            socket->abort();
        return;
    }
    FakeRouter::Request request;
    request.port = connection.port;
    if (!parseHead(connection.buffer.left(headEnd), request)) {
        // Malformed heads get a 400 with Connection: close.
        respond(socket, {{400, "bad request", "text/plain"}}, false);
        return;
    }
    bool sized = true;
    // Without the header the value is empty, toLongLong fails and sized is false, so the body
    // counts as zero bytes; a present but non-numeric or negative length is a 400.
    const qsizetype length = request.header("content-length").toLongLong(&sized);
    if ((!request.header("content-length").isEmpty() && !sized) || length < 0) {
        respond(socket, {{400, "bad length", "text/plain"}}, false);
        return;
    }
    // E.g. a head ending at offset 100 with Content-Length 20 gives 124: 100 head bytes, 4 for the
    // blank line, 20 body bytes.
    const qsizetype total = headEnd + 4 + (sized ? length : 0);
    if (connection.buffer.size() < total)
        return;
    request.body = connection.buffer.mid(headEnd + 4, total - headEnd - 4);
    // Only this request's bytes are removed, so pipelined requests stay buffered.
    connection.buffer.remove(0, total);
    // Keeps a further readyRead from starting a second request before this one is answered.
    connection.busy = true;
    const bool keepAlive = request.header("connection").toLower() != "close";
    const FakeRouter::Routes::Decision decision = m_routes->answer(request);
    // Silence sends nothing and never clears busy, so the connection ignores all later requests.
    if (decision.fault == FakeRouter::Fault::Silence)
        return;
    // For Trickle the delay is the per-byte interval used by respond(), not a wait. The
    // single-shot timer is parented to the socket and dies with it; respond() still checks that
    // the connection exists.
    if (decision.delayMs > 0 && decision.fault != FakeRouter::Fault::Trickle)
        QTimer::singleShot(decision.delayMs, socket, [=, this] { respond(socket, decision, keepAlive); });
    else
        respond(socket, decision, keepAlive);
}

void FakeRouterServer::respond(QTcpSocket* socket, const FakeRouter::Routes::Decision& decision,
                               bool keepAlive)
{
    const auto found = m_connections.find(socket);
    if (found == m_connections.end())
        return; // the client went away meanwhile
    // Reset ignores the response entirely.
    if (decision.fault == FakeRouter::Fault::Reset) {
        reset(socket);
        return;
    }
    const FakeRouter::Response& response = decision.response;
    QByteArray head =
        "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
    head += "Content-Type: " + response.contentType + "\r\n";
    // Without Content-Length the body can only end when the connection closes, so keep-alive is
    // turned off.
    const bool unsized = decision.fault == FakeRouter::Fault::Unsized;
    if (!unsized)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    keepAlive = keepAlive && !unsized;
    for (const auto& [name, value] : response.headers)
        head += name + ": " + value + "\r\n";
    head += keepAlive ? "Connection: keep-alive\r\n\r\n" : "Connection: close\r\n\r\n";
    if (decision.fault == FakeRouter::Fault::Trickle) {
        // The head trickles too, so even the status line arrives slowly.
        trickle(socket, head + response.body, decision.delayMs);
        return;
    }
    if (decision.fault == FakeRouter::Fault::Truncate) {
        // Sends half the body, e.g. 10 of 21 bytes, after a head that promised all of it, then
        // closes.
        socket->write(head + response.body.left(response.body.size() / 2));
        socket->disconnectFromHost();
        return;
    }
    socket->write(head + response.body);
    if (!keepAlive) {
        socket->disconnectFromHost();
        return;
    }
    // busy is cleared only after a complete keep-alive answer; the zero-delay timer makes serve()
    // run from the event loop rather than recursively.
    found->busy = false;
    // A request that arrived meanwhile is already buffered.
    QTimer::singleShot(0, socket, [this, socket] { serve(socket); });
}

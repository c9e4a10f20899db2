/*
 * Serves a loopback TCP port that accepts any number of clients and keeps each open socket in a
 * list, so send and closeConnections act on every connected client at once. A socket leaves the
 * list and is deleted once it reports its disconnection. The destructor cuts those links first.
 */
#include "fakerouter/FakeCallMonitor.h"

#include <QTcpSocket>

FakeCallMonitor::FakeCallMonitor(QObject* parent) : QObject(parent), m_server(this)
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // Drains every pending connection, since one signal can stand for several.
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            m_connections.append(socket);
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_connections.removeOne(socket);
                socket->deleteLater();
            });
            ++m_accepted;
        }
    });
}

FakeCallMonitor::~FakeCallMonitor()
{
    // The sockets die with the server and report their end; the list is gone by then.
    for (QTcpSocket* socket : std::as_const(m_connections))
        socket->disconnect(this);
}

bool FakeCallMonitor::listen(quint16 port)
{
    if (!m_server.listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks the port, and the real number is kept for port().
    m_port = m_server.serverPort();
    return true;
}

void FakeCallMonitor::refuse()
{
    m_server.close();
}

void FakeCallMonitor::send(const QByteArray& bytes)
{
    for (QTcpSocket* socket : std::as_const(m_connections)) {
        socket->write(bytes);
        socket->flush();
    }
}

void FakeCallMonitor::closeConnections()
{
    // Iterates a copy, because a disconnect can fire at once and remove the socket from
    // m_connections.
    for (QTcpSocket* socket : QList(m_connections))
        socket->disconnectFromHost();
}

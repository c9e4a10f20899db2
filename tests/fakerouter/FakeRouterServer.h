#pragma once

#include "fakerouter/FakeRouterRoutes.h"

#include <QHash>
#include <QObject>

class QTcpServer;
class QTcpSocket;

// The fake router's HTTP/1.1 side: accepts connections on both ports, cuts requests out of the
// byte stream (keep-alive, one request at a time per connection) and writes the answers the
// routes decide, misbehaving on demand. Lives on the router's thread.
class FakeRouterServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeRouterServer(std::shared_ptr<FakeRouter::Routes> routes);

    bool listen(quint16 tr064Port, quint16 webPort);
    quint16 port(FakeRouter::Port port) const;

private:
    struct Connection
    {
        FakeRouter::Port port;
        QByteArray buffer;
        bool busy = false;
    };

    QTcpServer* addServer(FakeRouter::Port port, quint16 number);
    void accept(QTcpServer* server, FakeRouter::Port port);
    void serve(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const FakeRouter::Routes::Decision& decision, bool keepAlive);

    std::shared_ptr<FakeRouter::Routes> m_routes;
    QTcpServer* m_tr064 = nullptr;
    QTcpServer* m_web = nullptr;
    QHash<QTcpSocket*, Connection> m_connections;
};

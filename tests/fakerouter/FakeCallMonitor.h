#pragma once

#include <QList>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// The router's call-monitor service on a loopback port: a one-way text stream. Tests write raw
// bytes (lines, split chunks, CRLF, invalid UTF-8), close connections, or stop listening so that
// new connections are refused. Lives on the thread that creates it.
class FakeCallMonitor : public QObject
{
    Q_OBJECT
public:
    explicit FakeCallMonitor(QObject* parent = nullptr);
    ~FakeCallMonitor() override;

    // Listens on 127.0.0.1 (port 0: any free port); false when the port is taken.
    bool listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    // New connections are refused from now on; open ones stay.
    void refuse();

    // Writes the bytes to every open connection and flushes them onto the wire.
    void send(const QByteArray& bytes);
    // Closes every open connection (the client sees the stream end).
    void closeConnections();

    const QList<QTcpSocket*>& connections() const { return m_connections; }
    int acceptedCount() const { return m_accepted; }

private:
    QTcpServer m_server;
    QList<QTcpSocket*> m_connections;
    quint16 m_port = 0;
    int m_accepted = 0;
};

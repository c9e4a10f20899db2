/*
 * Declares the worker that CallMonitor creates and moves to its thread. Its private handlers
 * follow one socket's life, and m_stopped and m_socket decide whether a timeout may reconnect.
 */
#pragma once

#include "router/CallMonitor.h"
#include "router/LineBuffer.h"

#include <QAbstractSocket>
#include <QObject>
#include <QTimer>
#include <atomic>

class QTcpSocket;

// The socket side of CallMonitor; lives on the monitor's thread and is touched only there.
class CallMonitorWorker : public QObject
{
    Q_OBJECT
public:
    explicit CallMonitorWorker(QString host);

    // Shared by every worker in milliseconds; it is atomic because a test may set it while a
    // worker's thread reads it.
    static inline std::atomic<int> retryDelay = 15000;

    void start();
    void stop();

signals:
    void line(const QString& text);
    void state(const CallMonitor::State& state);

private:
    void connectToRouter();
    void onConnected();
    void readAvailable();
    void onEnded();
    void dropSocket();
    void retry();
    static CallMonitor::State describe(QAbstractSocket::SocketError error);

    QString m_host;
    // Null between attempts; owned by the worker until dropSocket hands it to deleteLater.
    QTcpSocket* m_socket = nullptr;
    // True only from onConnected until the socket is dropped.
    bool m_connected = false;
    bool m_stopped = false;
    LineBuffer m_lines;
    QTimer m_retryTimer;
};

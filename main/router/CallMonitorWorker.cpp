/*
 * Drives one socket at a time. start reaches connectToRouter, onConnected turns on keep-alive, and
 * readAvailable feeds LineBuffer and emits whole lines. An error or a disconnect reaches onEnded,
 * which reports the failure and arms the retry timer. m_stopped gates every new attempt, and
 * dropSocket is where a socket is detached and discarded.
 */
#include "router/CallMonitorWorker.h"

#include "router/NetworkErrorText.h"
#include "router/RouterPorts.h"

#include <QTcpSocket>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {
// A read of the router's stream never asks for more than this.
constexpr qint64 chunkSize = 4096;
// Seconds without traffic before the kernel starts keep-alive probes, so a silently dead
// connection ends in onEnded.
constexpr int keepAliveIdleSeconds = 30;
} // namespace

// The timer has the worker as its parent, so moveToThread takes it along to the monitor's thread.
CallMonitorWorker::CallMonitorWorker(QString host) : m_host(std::move(host)), m_retryTimer(this)
{
    m_retryTimer.setSingleShot(true);
    // Restarting the single timer folds several retries for one failure into one attempt.
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        // The m_socket check keeps a timeout from replacing an attempt already under way.
        if (!m_stopped && !m_socket)
            connectToRouter();
    });
}

void CallMonitorWorker::start()
{
    m_stopped = false;
    connectToRouter();
}

void CallMonitorWorker::stop()
{
    m_stopped = true;
    m_retryTimer.stop();
    // The socket is dropped before Stopped is emitted, so none of its signals follow that state.
    dropSocket();
    emit state(CallMonitor::State::stopped());
}

void CallMonitorWorker::connectToRouter()
{
    if (m_stopped)
        return;
    // dropSocket first detaches the old socket's signals, so its end neither calls onEnded nor
    // arms another retry.
    dropSocket();
    emit state(CallMonitor::State::connecting());
    // Bytes of an earlier connection that no line feed ended are lost here.
    m_lines.clear();
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &CallMonitorWorker::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &CallMonitorWorker::readAvailable);
    connect(m_socket, &QTcpSocket::errorOccurred, this, &CallMonitorWorker::onEnded);
    connect(m_socket, &QTcpSocket::disconnected, this, &CallMonitorWorker::onEnded);
    m_socket->connectToHost(m_host, RouterPorts::current().callMonitor, QIODevice::ReadOnly);
}

void CallMonitorWorker::onConnected()
{
    m_connected = true;
    m_socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    const int idle = keepAliveIdleSeconds;
    // The keep-alive idle time has no Qt option, so it is set on the socket's descriptor directly.
    setsockopt(int(m_socket->socketDescriptor()), IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
    emit state(CallMonitor::State::connected());
}

void CallMonitorWorker::readAvailable()
{
    // Reads in chunks until drained; LineBuffer's append returns the lines that this chunk
    // completed.
    while (m_socket->bytesAvailable() > 0) {
        for (const QString& text : m_lines.append(m_socket->read(chunkSize)))
            emit line(text);
    }
}

// Both errorOccurred and disconnected land here. dropSocket detaches the socket, so the second of
// the two never arrives.
void CallMonitorWorker::onEnded()
{
    // Lines that came with the final chunk are delivered before the failure.
    readAvailable();
    // This must run before dropSocket, because it reads the socket's error. A connection that was
    // up reports "Verbindung getrennt"; one that never came up reports its socket error.
    const CallMonitor::State failure = m_connected
                                           ? CallMonitor::State::failed(QStringLiteral("Verbindung getrennt"))
                                           : describe(m_socket->error());
    dropSocket();
    emit state(failure);
    retry();
}

void CallMonitorWorker::dropSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_socket->deleteLater();
    m_socket = nullptr;
    // The flag is reset, so the next socket starts as not connected.
    m_connected = false;
}

void CallMonitorWorker::retry()
{
    if (!m_stopped)
        m_retryTimer.start(retryDelay.load());
}

CallMonitor::State CallMonitorWorker::describe(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::ConnectionRefusedError)
        return CallMonitor::State::serviceOff();
    return CallMonitor::State::failed(NetworkErrorText::german(error));
}

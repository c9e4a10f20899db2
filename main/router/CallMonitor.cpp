/*
 * Owns the call monitor's thread. The constructor moves a new worker onto it and relays the
 * worker's signals. start and stop are queued into that thread, so they return at once. The
 * destructor quits and joins the thread.
 */
#include "router/CallMonitor.h"

#include "router/CallMonitorWorker.h"

#include <QThread>

CallMonitor::CallMonitor(QString host, QObject* parent)
    : QObject(parent), m_thread(new QThread(this)), m_worker(new CallMonitorWorker(std::move(host)))
{
    // The registration lets queued signals carry State across threads.
    qRegisterMetaType<CallMonitor::State>();
    m_thread->setObjectName(QStringLiteral("callmonitor"));
    m_worker->moveToThread(m_thread);
    // The worker and its socket are destroyed on their own thread once it winds down.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &CallMonitorWorker::line, this, &CallMonitor::line);
    connect(m_worker, &CallMonitorWorker::state, this, &CallMonitor::state);
    m_thread->start();
}

CallMonitor::~CallMonitor()
{
    m_thread->quit();
    // This blocks until the worker's thread has ended, so its socket work is over before the
    // monitor goes.
    m_thread->wait();
}

void CallMonitor::start()
{
    QMetaObject::invokeMethod(m_worker, &CallMonitorWorker::start, Qt::QueuedConnection);
}

void CallMonitor::stop()
{
    QMetaObject::invokeMethod(m_worker, &CallMonitorWorker::stop, Qt::QueuedConnection);
}

void CallMonitor::setRetryDelayForTesting(int milliseconds)
{
    // This sets the one atomic that every worker reads at its next retry.
    CallMonitorWorker::retryDelay = milliseconds;
}

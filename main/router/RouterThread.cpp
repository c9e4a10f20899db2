#include "router/RouterThread.h"

#include <QCoreApplication>
#include <QThread>

namespace {
QThread* running = nullptr;

// Runs as the application object goes, before the GUI thread's event loop is torn down.
void stop()
{
    running->quit();
    running->wait();
    delete running;
    running = nullptr;
}
} // namespace

QThread* RouterThread::thread()
{
    if (!running) {
        running = new QThread;
        running->setObjectName(QStringLiteral("router"));
        running->start();
        qAddPostRoutine(stop);
    }
    return running;
}

QObject* RouterThread::mailbox()
{
    thread_local QObject box;
    return &box;
}

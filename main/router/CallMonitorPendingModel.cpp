// Stands in until the call monitor lands, so the model can create, start and stop one. Weak, so
// the real definitions win; delete this file together with that landing.
#include "router/CallMonitor.h"

[[gnu::weak]] CallMonitor::CallMonitor(QString host, QObject* parent)
    : QObject(parent), m_host(std::move(host)), m_thread(nullptr), m_worker(nullptr)
{}

[[gnu::weak]] void CallMonitor::start() {}

[[gnu::weak]] void CallMonitor::stop() {}

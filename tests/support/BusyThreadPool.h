#pragma once

#include <QSemaphore>

// Keeps every thread of the global thread pool waiting until released (or destroyed), so work
// handed to QtConcurrent stays queued: a test sees the state before a background read has ended.
class BusyThreadPool
{
public:
    BusyThreadPool();
    ~BusyThreadPool();

    void release();

private:
    QSemaphore m_started;
    QSemaphore m_release;
    QSemaphore m_left; // a blocker that has passed its wait no longer touches this object
    int m_threads = 0;
    bool m_released = false;
};

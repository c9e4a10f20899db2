/*
 * Fills the global thread pool with blocking tasks. The constructor waits until each task has
 * started. release() lets them all go once, and the destructor waits until each task has finished.
 */
#include "support/BusyThreadPool.h"

#include <QThreadPool>

BusyThreadPool::BusyThreadPool() : m_threads(QThreadPool::globalInstance()->maxThreadCount())
{
    for (int i = 0; i < m_threads; ++i) {
        QThreadPool::globalInstance()->start([this] {
            m_started.release();
            m_release.acquire();
            m_left.release();
        });
    }
    m_started.acquire(m_threads);
}

BusyThreadPool::~BusyThreadPool()
{
    release();
    m_left.acquire(m_threads);
}

void BusyThreadPool::release()
{
    if (m_released)
        return;
    m_released = true;
    m_release.release(m_threads);
}

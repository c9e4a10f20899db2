/*
 * Coalesces refresh requests for one view. schedule queues at most one zero-delay run; while the
 * view is hidden it only marks the view stale, unless the view is set to run while hidden. The
 * filter refreshes a stale view on its Show event. The object is the view's child.
 */
#include "ui/widgets/ViewRefresh.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

ViewRefresh::ViewRefresh(QWidget* view, std::function<void()> refresh)
    : QObject(view), m_view(view), m_refresh(std::move(refresh))
{
    view->installEventFilter(this);
}

bool ViewRefresh::waits() const
{
    return !m_runsWhileHidden && !m_view->isVisible();
}

void ViewRefresh::schedule()
{
    if (waits()) {
        m_stale = true;
        return;
    }
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &ViewRefresh::run);
}

void ViewRefresh::run()
{
    // Cleared first, so a schedule() made during the refresh queues a new run.
    m_pending = false;
    // The view may have been hidden since schedule() queued this run.
    if (waits()) {
        m_stale = true;
        return;
    }
    m_stale = false;
    m_refresh();
}

bool ViewRefresh::eventFilter(QObject* watched, QEvent* event)
{
    // Before the first paint, so a view shown again never shows old state.
    if (watched == m_view && event->type() == QEvent::Show && m_stale) {
        m_stale = false;
        m_refresh();
    }
    return QObject::eventFilter(watched, event);
}

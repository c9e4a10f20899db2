#pragma once

#include <QObject>
#include <functional>

class QWidget;

// How a view follows the model: the signals of the areas it shows call `schedule()`, and the
// view's `refresh` runs once on the next turn of the event loop however many fired. While the
// view is not visible nothing runs; it refreshes when it is shown again.
class ViewRefresh : public QObject
{
    Q_OBJECT
public:
    ViewRefresh(QWidget* view, std::function<void()> refresh);

    // Connects `signal` of `sender` to schedule().
    template <class Sender, class Signal> void follow(const Sender* sender, Signal signal)
    {
        connect(sender, signal, this, &ViewRefresh::schedule);
    }

    // For a view that shows or hides itself by what it shows: it refreshes while hidden, too.
    void setRunsWhileHidden(bool runs) { m_runsWhileHidden = runs; }

public slots:
    void schedule();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool waits() const;
    void run();

    QWidget* m_view;
    std::function<void()> m_refresh;
    bool m_pending = false;
    bool m_stale = false;
    bool m_runsWhileHidden = false;
};

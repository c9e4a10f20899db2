#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <coroutine>
#include <memory>
#include <optional>
#include <type_traits>

class QThread;

// The one thread every router request runs on: the network managers, the Digest answers and the
// XML readers live there, so the GUI thread only hands a job over and picks its result up.
namespace RouterThread {
// Started on first use, ended as the application ends.
QThread* thread();
// An object of the calling thread that queued results are delivered to.
QObject* mailbox();

// Awaits a coroutine that runs on the router thread, for `worker` (an object living there, kept
// alive until the coroutine has ended). The awaiting coroutine resumes on its own thread, from
// one queued call, and never sooner than the next turn of its event loop.
template <class Worker, class Job> class Call
{
public:
    using Result = typename std::invoke_result_t<Job, Worker&>::value_type;

    Call(std::shared_ptr<Worker> worker, Job job) : m_worker(std::move(worker)), m_job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiter)
    {
        auto handoff = std::make_shared<Handoff>(waiter, mailbox(), &m_result);
        Worker* target = m_worker.get();
        QMetaObject::invokeMethod(
            target,
            [worker = std::move(m_worker), job = std::move(m_job), handoff = std::move(handoff)]() mutable {
                serve(std::move(worker), std::move(job), std::move(handoff));
            },
            Qt::QueuedConnection);
    }
    Result await_resume() { return std::move(*m_result); }

private:
    struct Handoff
    {
        std::coroutine_handle<> waiter;
        QObject* home;
        std::optional<Result>* result; // in the awaiting frame, which stays put while suspended
    };

    static QCoro::Task<> serve(std::shared_ptr<Worker> worker, Job job, std::shared_ptr<Handoff> handoff)
    {
        deliver(handoff, co_await job(*worker));
    }

    static void deliver(std::shared_ptr<Handoff> handoff, Result result)
    {
        QObject* home = handoff->home;
        QMetaObject::invokeMethod(
            home,
            [handoff = std::move(handoff), result = std::move(result)]() mutable {
                *handoff->result = std::move(result);
                handoff->waiter.resume();
            },
            Qt::QueuedConnection);
    }

    std::shared_ptr<Worker> m_worker;
    Job m_job;
    std::optional<Result> m_result;
};
// Runs `job` on the router thread for `worker` and gives back its result. A plain function that
// returns this task may build `job` from its arguments: a coroutine must not capture its own
// parameters in a lambda, which GCC 12 then destroys twice.
template <class Worker, class Job>
QCoro::Task<typename Call<Worker, Job>::Result> run(std::shared_ptr<Worker> worker, Job job)
{
    co_return co_await Call<Worker, Job>(std::move(worker), std::move(job));
}
} // namespace RouterThread

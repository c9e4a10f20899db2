/*
 * Runs one router action and the delayed reload that follows a switch. The model is held through
 * QPointer, so a model destroyed while a coroutine is suspended is skipped instead of touched.
 */
#include "model/ModelActions.h"

#include "model/FritzModel.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

QCoro::Task<TR064Result<void>> ModelActions::call(QPointer<FritzModel> model,
                                                  std::shared_ptr<TR064Client> router, TR064Service service,
                                                  QString action, TR064Client::Arguments arguments, Then then)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    const auto answer = co_await router->soap(service, action, arguments);
    if (!answer)
        co_return std::unexpected(answer.error());
    // Checked after the await: the model may be gone by the time the router answers.
    if (model && then)
        then(*model, *answer);
    co_return {};
}

QCoro::Task<TR064Result<void>> ModelActions::reloadAfter(QPointer<FritzModel> model,
                                                         std::chrono::milliseconds pause,
                                                         QCoro::Task<> (FritzModel::*reload)())
{
    // A coarse timer may end the pause early; the router needs all of it to settle.
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    timer.start(pause);
    // QCoro suspends the coroutine here until the single shot fires.
    co_await timer;
    // The model may have been destroyed during the pause; then the reload is skipped and the
    // action still succeeds.
    if (model)
        co_await (model.data()->*reload)();
    co_return {};
}

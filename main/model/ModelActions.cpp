#include "model/ModelActions.h"

#include "model/FritzModel.h"

#include <QCoro/QCoroTimer>

QCoro::Task<TR064Result<void>> ModelActions::call(QPointer<FritzModel> model,
                                                  std::shared_ptr<TR064Client> router, TR064Service service,
                                                  QString action, TR064Client::Arguments arguments, Then then)
{
    if (!router)
        co_return std::unexpected(TR064Error::noCredentials());
    const auto answer = co_await router->soap(service, action, arguments);
    if (!answer)
        co_return std::unexpected(answer.error());
    if (model && then)
        then(*model, *answer);
    co_return {};
}

QCoro::Task<TR064Result<void>> ModelActions::reloadAfter(QPointer<FritzModel> model,
                                                         std::chrono::milliseconds pause,
                                                         QCoro::Task<> (FritzModel::*reload)())
{
    co_await QCoro::sleepFor(pause);
    if (model)
        co_await (model.data()->*reload)();
    co_return {};
}

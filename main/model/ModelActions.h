#pragma once

#include "router/TR064Client.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>

class FritzModel;

// Building blocks of the labelled actions that FritzModel::perform runs. They hold the model
// weakly and the client strongly, so a restart or a closed model never meets a dangling object.
namespace ModelActions {

using Then = std::function<void(FritzModel& model, const XMLLeaves::Map& answer)>;

// Calls one TR-064 action; on success hands its answer to `then` (when given) while the model
// still exists. Without a client (the developer modes) it fails as noCredentials.
QCoro::Task<TR064Result<void>> call(QPointer<FritzModel> model, std::shared_ptr<TR064Client> router,
                                    TR064Service service, QString action, TR064Client::Arguments arguments,
                                    Then then);

// The tail of a switching action: gives the router a moment to apply the change, then awaits
// the loader that shows it, so `busy` holds the action's label until the list is current.
QCoro::Task<TR064Result<void>> reloadAfter(QPointer<FritzModel> model, std::chrono::milliseconds pause,
                                           QCoro::Task<> (FritzModel::*reload)());

} // namespace ModelActions

#pragma once

#include "model/Notice.h"

#include <QList>
#include <QString>

// The rules of the router maintenance area, apart from the model.
namespace MaintenanceRules {

// The once-only notices that this month's traffic has earned under a monthly limit in GB:
// 80 % first, then 100 %; keyed by month ("yyyy-MM"), threshold and limit. None without a limit.
QList<Notice> limitNotices(double usedBytes, int limitGB, const QString& month);

} // namespace MaintenanceRules

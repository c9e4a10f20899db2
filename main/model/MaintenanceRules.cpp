/*
 * Turns a month's traffic and monthly limit into the notices due at 80 % and at 100 % of the
 * limit, each keyed by month, threshold and limit.
 */
#include "model/MaintenanceRules.h"

#include "model/Fmt.h"

using namespace Qt::StringLiterals;

QList<Notice> MaintenanceRules::limitNotices(double usedBytes, int limitGB, const QString& month)
{
    // A limit of zero or less means no limit, so no notice is due.
    if (limitGB <= 0)
        return {};
    const double usedGB = usedBytes / 1e9;
    // For example, 85e9 bytes under a 100 GB limit give 85 GB and 85 %, so only the 80 % notice is
    // earned.
    const double percent = usedGB / limitGB * 100;
    const auto body =
        u"%1 GB von %2 GB in diesem Monat verbraucht"_s.arg(Fmt::fixed(usedGB, 1), QString::number(limitGB));
    QList<Notice> notices;
    for (const int threshold : {80, 100}) {
        // Written as a negation so that a NaN percent earns no notice.
        if (!(percent >= threshold))
            continue;
        // The limit is part of the key, so a notice under a changed limit gets a new key.
        const auto key = u"limit-%1-%2-%3"_s.arg(month).arg(threshold).arg(limitGB);
        const auto title =
            threshold == 100 ? u"Datenlimit erreicht"_s : u"Datenlimit zu %1 % erreicht"_s.arg(threshold);
        notices.append({key, title, body});
    }
    return notices;
}

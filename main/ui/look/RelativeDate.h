#pragma once

#include <QDateTime>
#include <QString>

// A moment in words relative to now, in German: "vor 2 Stunden", "gestern", "in 5 Minuten".
namespace RelativeDate {

// The largest calendar unit (year, month, week, day, hour, minute, second) in which `date`
// lies away from `now`, counted in whole units, with the named forms German has for it
// ("gestern", "letzte Woche", "jetzt"). Empty for an invalid date.
QString german(const QDateTime& date, const QDateTime& now);

} // namespace RelativeDate

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Dates as the desktop's locale writes them.
namespace DateText {

// The abbreviated date with the short time, as the locale's own pattern for them orders and
// punctuates them: "14. Nov. 2026, 18:42" in German, "Nov 14, 2026, 6:42 PM" in US English.
QString abbreviatedWithTime(const QDateTime& date, const QLocale& locale = QLocale());

} // namespace DateText

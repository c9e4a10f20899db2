/*
 * Turns the gap between two moments into a German phrase. german orders the two moments, moves
 * both to local time, and takes off whole years, then whole months, then whole days from the
 * earlier one. Whatever remains is counted in seconds. Days split into weeks and days, and seconds
 * into hours, minutes and seconds. The first nonzero count in that order is worded by phrase,
 * which prefers a named form from the words table over "vor" or "in" with a number.
 */
#include "ui/look/RelativeDate.h"

#include <QLocale>
#include <array>

using namespace Qt::StringLiterals;

namespace RelativeDate {
namespace {

// The order matters: it indexes both the words table and the counts array in german, largest unit
// first.
enum Unit { Year, Month, Week, Day, Hour, Minute, Second };

struct Words
{
    QString one;   // "vor 1 Tag", "in 1 Tag"
    QString many;  // "vor 2 Tagen"
    // An empty entry means German has no word of its own here, and phrase falls back to the
    // counted form.
    QString last;  // -1, where German names it
    QString next;  // +1
    QString last2; // -2
    QString next2; // +2
};

const Words& words(Unit unit)
{
    static const std::array<Words, 7> table{{
        {u"Jahr"_s, u"Jahren"_s, u"letztes Jahr"_s, u"nächstes Jahr"_s, {}, {}},
        {u"Monat"_s, u"Monaten"_s, u"letzten Monat"_s, u"nächsten Monat"_s, {}, {}},
        {u"Woche"_s, u"Wochen"_s, u"letzte Woche"_s, u"nächste Woche"_s, {}, {}},
        {u"Tag"_s, u"Tagen"_s, u"gestern"_s, u"morgen"_s, u"vorgestern"_s, u"übermorgen"_s},
        {u"Stunde"_s, u"Stunden"_s, {}, {}, {}, {}},
        {u"Minute"_s, u"Minuten"_s, {}, {}, {}, {}},
        {u"Sekunde"_s, u"Sekunden"_s, {}, {}, {}, {}},
    }};
    return table[unit];
}

QString phrase(Unit unit, qint64 count, bool past)
{
    const Words& w = words(unit);
    // Only counts 1 and 2 can have a named form. Two days past gives "vorgestern", but two hours
    // past finds nothing and becomes "vor 2 Stunden".
    const QString& named = count == 1   ? (past ? w.last : w.next)
                           : count == 2 ? (past ? w.last2 : w.next2)
                                        : QString();
    if (!named.isEmpty())
        return named;
    // The German locale formats the number, so a large count gets German digit grouping.
    const QString amount = QLocale(QLocale::German).toString(count) + u' ' + (count == 1 ? w.one : w.many);
    return (past ? u"vor "_s : u"in "_s) + amount;
}

// Whole calendar steps of `step` from `from` that stay at or before `to`, starting from an
// estimate that is at most one too many.
template <class Step>
qint64 wholeSteps(const QDateTime& from, const QDateTime& to, qint64 estimate, Step step)
{
    // A negative estimate counts as 0. Each overshooting step lowers n by one: from 31 January to
    // 1 March, the month estimate is 2, and 31 March overshoots, so the result is 1.
    qint64 n = std::max<qint64>(estimate, 0);
    while (n > 0 && step(from, n) > to)
        --n;
    return n;
}

} // namespace

QString german(const QDateTime& date, const QDateTime& now)
{
    if (!date.isValid() || !now.isValid())
        return {};
    // Equal moments count as future, but all their counts are 0, so they still read "jetzt".
    const bool past = date < now;
    // Both moments are in local time, so calendar steps follow local day and month boundaries.
    const QDateTime from = (past ? date : now).toLocalTime();
    const QDateTime to = (past ? now : date).toLocalTime();

    // From 31 December to 1 January the estimate is 1 year, but adding one year overshoots, so
    // years is 0 and the gap is counted in smaller units.
    const qint64 years = wholeSteps(from, to, to.date().year() - from.date().year(),
                                    [](const QDateTime& d, qint64 n) { return d.addYears(int(n)); });
    const QDateTime afterYears = from.addYears(int(years));
    const qint64 months = wholeSteps(afterYears, to,
                                     qint64(to.date().year() - afterYears.date().year()) * 12 +
                                         to.date().month() - afterYears.date().month(),
                                     [](const QDateTime& d, qint64 n) { return d.addMonths(int(n)); });
    const QDateTime afterMonths = afterYears.addMonths(int(months));
    const qint64 days = wholeSteps(afterMonths, to, afterMonths.daysTo(to),
                                   [](const QDateTime& d, qint64 n) { return d.addDays(n); });
    // The part left after the whole days, split below into hours, minutes and seconds.
    const qint64 seconds = afterMonths.addDays(days).secsTo(to);

    const std::array<qint64, 7> counts{
        years, months, days / 7, days % 7, seconds / 3600, seconds % 3600 / 60, seconds % 60};
    // The first nonzero unit wins and everything smaller is dropped: 9 days gives one week
    // ("letzte Woche" or "nächste Woche"), and the 2 extra days are ignored.
    for (int unit = Year; unit <= Second; ++unit)
        if (counts[unit] > 0)
            return phrase(Unit(unit), counts[unit], past);
    // Reached only when every count is 0, that is, less than a second apart.
    return u"jetzt"_s;
}

} // namespace RelativeDate

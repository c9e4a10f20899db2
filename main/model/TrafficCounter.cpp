/*
 * Keeps received and sent byte totals per local calendar day by turning successive cumulative
 * counter readings from the router into differences. The constructor loads the days and the last
 * readings from Settings::shared(). update adds the difference since the last reading to today's
 * bucket, drops days older than keptDays, writes the days back as compact JSON and then stores the
 * new readings. day, month, lastDays and trackingSince only read m_days. withSampleDays builds a
 * counter without reading the settings.
 */
#include "model/TrafficCounter.h"

#include "model/Settings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {

const QString daysKey = QStringLiteral("trafficDays");
const QString lastKey = QStringLiteral("trafficLast");
// Local calendar days; QDate writes ASCII digits whatever the user's locale.
const QString dayFormat = QStringLiteral("yyyy-MM-dd");
constexpr int keptDays = 400;

QString keyOf(QDate date)
{
    return date.toString(dayFormat);
}

QDate localDate(const QDateTime& time)
{
    return time.toLocalTime().date();
}

// A stored day may hold fewer numbers than the two it should; the missing ones count as 0.
TrafficCounter::Volumes volumesOf(const QList<double>& day)
{
    // QList::value gives 0 for a missing index, so an empty or one-number day reads as zeros.
    return {day.value(0), day.value(1)};
}

// A day that cannot be read costs only itself: the others are kept and written back.
std::optional<TrafficCounter::Days> readDays(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    // Anything but a JSON object makes the whole store unreadable, and the constructor then starts
    // with no days.
    if (!document.isObject())
        return std::nullopt;
    TrafficCounter::Days days;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonArray array = it->toArray();
        // A day is kept only when its key is a valid date and its value is an array of numbers. An
        // empty array passes and reads as 0 and 0.
        const bool readable = it->isArray() && QDate::fromString(it.key(), dayFormat).isValid() &&
                              std::all_of(array.begin(), array.end(),
                                          [](const QJsonValue& number) { return number.isDouble(); });
        if (!readable)
            continue;
        QList<double> numbers;
        for (const QJsonValue& number : array)
            numbers.append(number.toDouble());
        days.insert(it.key(), numbers);
    }
    return days;
}

// The settings file keeps list elements as text, so numbers come back as numeric strings.
std::optional<std::pair<double, double>> readLast(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantList && stored.typeId() != QMetaType::QStringList)
        return std::nullopt;
    const QVariantList list = stored.toList();
    if (list.size() != 2)
        return std::nullopt;
    bool rxOk = false;
    bool txOk = false;
    const double rx = list[0].toDouble(&rxOk);
    const double tx = list[1].toDouble(&txOk);
    // A pair that is not two numbers is dropped, so the next update only records the readings and
    // counts nothing.
    if (!rxOk || !txOk)
        return std::nullopt;
    return std::pair{rx, tx};
}

std::optional<QByteArray> encodeDays(const TrafficCounter::Days& days)
{
    QJsonObject object;
    for (auto it = days.begin(); it != days.end(); ++it) {
        QJsonArray numbers;
        for (double number : *it) {
            // One non-finite number fails the whole encoding, so that update writes no days; the
            // days in memory stay as they are.
            if (!std::isfinite(number))
                return std::nullopt;
            numbers.append(number);
        }
        object.insert(it.key(), numbers);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

TrafficCounter::TrafficCounter()
{
    const Settings& settings = Settings::shared();
    m_days = readDays(settings.json(daysKey)).value_or(Days{});
    if (const auto last = readLast(settings.value(lastKey))) {
        m_lastRx = last->first;
        m_lastTx = last->second;
    }
}

TrafficCounter TrafficCounter::withSampleDays(Days days)
{
    TrafficCounter counter{SampleTag{}};
    counter.m_days = std::move(days);
    return counter;
}

QString TrafficCounter::dayKey(const QDateTime& date)
{
    return keyOf(localDate(date));
}

void TrafficCounter::update(double rx, double tx, const QDateTime& now)
{
    // Also false for values that are no number: a reading without counters.
    if (!(rx > 0) && !(tx > 0))
        return;
    Settings& settings = Settings::shared();
    // With no earlier reading there is nothing to subtract: the first reading is only remembered.
    if (m_lastRx && m_lastTx) {
        // A counter that went down means the router restarted and began again at zero.
        const double dRx = *m_lastRx <= rx ? rx - *m_lastRx : rx;
        const double dTx = *m_lastTx <= tx ? tx - *m_lastTx : tx;
        // Unchanged counters leave the days, and the stored JSON, untouched.
        if (dRx + dTx > 0) {
            QList<double>& bucket = m_days[dayKey(now)];
            // Grows a new or short bucket to two numbers; the added entries start at zero.
            bucket.resize(std::max<qsizetype>(bucket.size(), 2));
            bucket[0] += dRx;
            bucket[1] += dTx;
            prune(now);
            if (const auto json = encodeDays(m_days))
                settings.setValue(daysKey, *json);
        }
    }
    m_lastRx = rx;
    m_lastTx = tx;
    // Stored after every reading that gets past the check above, whether or not a day changed.
    settings.setValue(lastKey, QVariantList{rx, tx});
}

void TrafficCounter::prune(const QDateTime& now)
{
    // Keys are fixed-width year-month-day, so comparing them as text is the same as comparing the
    // dates.
    const QString cutoff = keyOf(localDate(now).addDays(-keptDays));
    m_days.removeIf([&](Days::iterator it) { return it.key() < cutoff; });
}

TrafficCounter::Volumes TrafficCounter::day(int back, const QDateTime& from) const
{
    return volumesOf(m_days.value(keyOf(localDate(from).addDays(-back))));
}

TrafficCounter::Volumes TrafficCounter::month(int back, const QDateTime& from) const
{
    // The first seven characters are "yyyy-MM", so every stored day of that month matches.
    const QString prefix = keyOf(localDate(from).addMonths(-back)).left(7);
    Volumes sum{0, 0};
    for (auto it = m_days.begin(); it != m_days.end(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        const Volumes day = volumesOf(*it);
        sum.first += day.first;
        sum.second += day.second;
    }
    return sum;
}

QList<DayTraffic> TrafficCounter::lastDays(int count, const QDateTime& from) const
{
    QList<DayTraffic> result;
    const QDate today = localDate(from);
    // Oldest day first and today last; a count of zero or less gives an empty list.
    for (int back = count - 1; back >= 0; --back) {
        const QDate date = today.addDays(-back);
        const QString key = keyOf(date);
        const Volumes volumes = volumesOf(m_days.value(key));
        result.append({key, date.startOfDay(), volumes.first, volumes.second});
    }
    return result;
}

std::optional<QString> TrafficCounter::trackingSince() const
{
    if (m_days.isEmpty())
        return std::nullopt;
    // Text order is date order, so the smallest key is the earliest tracked day.
    const QString first = *std::min_element(m_days.keyBegin(), m_days.keyEnd());
    const QDate date = QDate::fromString(first, dayFormat);
    // Keys set through setDays or withSampleDays are not checked, so one may not parse.
    if (!date.isValid())
        return std::nullopt;
    // The program speaks German whatever the desktop's locale; the short form's two-digit year
    // reads badly ("10.03.30").
    return QLocale(QLocale::German, QLocale::Germany).toString(date, QStringLiteral("d. MMM yyyy"));
}

#pragma once

#include "model/Records.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// Daily byte volumes fed from the router's cumulative counters, persisted in the settings
// ("trafficDays" as JSON, "trafficLast" as a two-number list) and kept for 400 days.
class TrafficCounter
{
public:
    using Volumes = std::pair<double, double>; // received, sent
    using Days = QHash<QString, QList<double>>;

    // Loads the stored form.
    TrafficCounter();
    // Exactly these days, no last counters, nothing read or written.
    static TrafficCounter withSampleDays(Days days);

    void update(double rx, double tx, const QDateTime& now = QDateTime::currentDateTime());
    Volumes day(int back, const QDateTime& from = QDateTime::currentDateTime()) const;
    Volumes month(int back, const QDateTime& from = QDateTime::currentDateTime()) const;
    QList<DayTraffic> lastDays(int count, const QDateTime& from = QDateTime::currentDateTime()) const;
    std::optional<QString> trackingSince() const;

    const Days& days() const { return m_days; }
    void setDays(Days days) { m_days = std::move(days); }

    static QString dayKey(const QDateTime& date);

private:
    struct SampleTag
    {};
    explicit TrafficCounter(SampleTag) {}
    void prune(const QDateTime& now);

    Days m_days;
    std::optional<double> m_lastRx;
    std::optional<double> m_lastTx;
};

#pragma once

#include "model/Records.h"
#include "ui/traffic/ChartDrawing.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

// What the traffic views show, apart from the widgets so it can be tested alone.
namespace TrafficRules {

inline const QString tabKey = QStringLiteral("trafficTab");

enum class View { Live, Week, Volumes };
// 0 live, 1 week; every other stored number shows the volumes.
View view(int tab);
// The picker segment that is checked for a stored tab: 0 to 2, or -1 for none.
int segment(int tab);

struct Peak
{
    double down = 0;
    double up = 0;
};
// The largest down and up rates of the history; none while it is empty or no down rate
// exceeds 0.
std::optional<Peak> peak(const QList<RateSample>& history);

// "↓ <down>  ↑ <up>".
QString arrows(const QString& down, const QString& up);

double megabits(double bitsPerSecond);
double gigabytes(double bytes);

// The live chart's axis: the value truncated to an integer; empty for a value that is no
// number.
QString rateLabel(double value);
// The week chart's axis: "%.1f" below 10, the integer part from 10 on; empty for a value that
// is no number.
QString volumeLabel(double value);

// Axis marks from 0 up past `top`, about three of them on round numbers, never closer than
// `minStep`.
QList<double> ticks(double top, double minStep);

// The live chart: each sample's rates in Mbit/s, placed across the width by its time from the
// oldest (0) to the newest (1), under marks from 0 past the highest rate.
RatePlot ratePlot(const QList<RateSample>& history);
// The week chart: each day's weekday and its GB received and sent, under marks from 0 past the
// highest column.
DayPlot dayPlot(const QList<DayTraffic>& days);

// Received and sent bytes over the given days.
std::pair<double, double> sum(const QList<DayTraffic>& days);
// The day's weekday as one letter, in German.
QString weekday(QDate date);

// "Erfasst seit <first day>", or nothing before a day is recorded.
std::optional<QString> trackingNote(const std::optional<QString>& since);

} // namespace TrafficRules

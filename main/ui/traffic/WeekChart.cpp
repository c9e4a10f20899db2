/*
 * Turns the daily traffic into a plot for the day chart; PlotSlot redraws the chart only when the
 * plot differs from the last one.
 */
#include "ui/traffic/WeekChart.h"

#include "ui/traffic/TrafficRules.h"

namespace {
constexpr int chartHeight = 100;
}

WeekChart::WeekChart(QWidget* parent)
    : PlotSlot(&ChartDrawing::dayChart, QStringLiteral("GB"), chartHeight, parent)
{
    setPlot(TrafficRules::dayPlot({}));
}

void WeekChart::setDays(const QList<DayTraffic>& days)
{
    setPlot(TrafficRules::dayPlot(days));
}

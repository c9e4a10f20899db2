/*
 * Turns the rate history into a plot for the rate chart; PlotSlot redraws the chart only when the
 * plot differs from the last one.
 */
#include "ui/traffic/LiveChart.h"

#include "ui/traffic/TrafficRules.h"

namespace {
constexpr int chartHeight = 90;
}

LiveChart::LiveChart(QWidget* parent)
    : PlotSlot(&ChartDrawing::rateChart, QStringLiteral("Mbit/s"), chartHeight, parent)
{
    setPlot(TrafficRules::ratePlot({}));
}

void LiveChart::setHistory(const QList<RateSample>& history)
{
    setPlot(TrafficRules::ratePlot(history));
}

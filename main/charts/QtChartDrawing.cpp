/*
 * A plugin factory: each call makes a new rate or day chart view for the given unit, with parent
 * as its widget parent.
 */
#include "charts/QtChartDrawing.h"

#include "charts/DayChartView.h"
#include "charts/RateChartView.h"

PlotView<RatePlot>* QtChartDrawing::rateChart(const QString& unit, QWidget* parent)
{
    return new RateChartView(unit, parent);
}

PlotView<DayPlot>* QtChartDrawing::dayChart(const QString& unit, QWidget* parent)
{
    return new DayChartView(unit, parent);
}

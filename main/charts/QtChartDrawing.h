#pragma once

#include "ui/traffic/ChartDrawing.h"

#include <QObject>

// Traffic charts drawn with Qt Charts; the plugin's root object.
class QtChartDrawing : public QObject, public ChartDrawing
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ChartDrawing_iid)
    Q_INTERFACES(ChartDrawing)
public:
    PlotView<RatePlot>* rateChart(const QString& unit, QWidget* parent) override;
    PlotView<DayPlot>* dayChart(const QString& unit, QWidget* parent) override;
};

#pragma once

#include "model/Records.h"
#include "ui/traffic/ChartSlot.h"

// Received and sent GB of each day as one column of two stacked bars, under the day's
// weekday letter.
class WeekChart : public PlotSlot<DayPlot>
{
public:
    explicit WeekChart(QWidget* parent = nullptr);

    void setDays(const QList<DayTraffic>& days);
};

#pragma once

#include "model/Records.h"
#include "ui/traffic/ChartSlot.h"

// The recent down- and upstream rates in Mbit/s: the download as a filled area under its
// line, the upload as a line.
class LiveChart : public PlotSlot<RatePlot>
{
public:
    explicit LiveChart(QWidget* parent = nullptr);

    void setHistory(const QList<RateSample>& history);
};

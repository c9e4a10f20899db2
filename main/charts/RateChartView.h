#pragma once

#include "charts/TrafficChartView.h"

class QAreaSeries;
class QLineSeries;
class QValueAxis;

// The rate chart: the download as a filled area under its line, the upload as a line. A new
// plot replaces the points of the same series.
class RateChartView : public TrafficChartView, public PlotView<RatePlot>
{
    Q_OBJECT
public:
    RateChartView(const QString& unit, QWidget* parent);

    QWidget* widget() override { return this; }
    void setStyle(const ChartStyle& style) override { applyStyle(style); }
    void draw(const RatePlot& plot) override;

protected:
    void applyColors(const ChartStyle& style) override;

private:
    QLineSeries* m_down;
    QLineSeries* m_up;
    QAreaSeries* m_area;
    QValueAxis* m_time;
    RatePlot m_plot;
};

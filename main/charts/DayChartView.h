#pragma once

#include "charts/TrafficChartView.h"

class QBarCategoryAxis;
class QBarSet;
class QStackedBarSeries;

// The week chart: each day's received and sent GB as one column of two stacked bars, under the
// day's label. A new plot changes the values of the same bars.
class DayChartView : public TrafficChartView, public PlotView<DayPlot>
{
    Q_OBJECT
public:
    DayChartView(const QString& unit, QWidget* parent);

    QWidget* widget() override { return this; }
    void setStyle(const ChartStyle& style) override;
    void draw(const DayPlot& plot) override;

protected:
    void applyColors(const ChartStyle& style) override;

private:
    QStackedBarSeries* m_series;
    QBarSet* m_downSet;
    QBarSet* m_upSet;
    QBarCategoryAxis* m_days;
};

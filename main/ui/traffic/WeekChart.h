#pragma once

#include "model/Records.h"
#include "ui/traffic/TrafficChart.h"

class QBarCategoryAxis;
class QBarSet;
class QStackedBarSeries;

// Received and sent GB of each day as one column of two stacked bars, under the day's
// weekday letter. New days change the values of the same bars.
class WeekChart : public TrafficChart
{
    Q_OBJECT
public:
    explicit WeekChart(QWidget* parent = nullptr);

    void setDays(const QList<DayTraffic>& days);

    QBarSet* downSet() const { return m_downSet; }
    QBarSet* upSet() const { return m_upSet; }
    // The weekday letters as drawn.
    QStringList dayLabels() const;

protected:
    void applyColors(const QPalette& palette) override;

private:
    QStackedBarSeries* m_series;
    QBarSet* m_downSet;
    QBarSet* m_upSet;
    QBarCategoryAxis* m_days;
};

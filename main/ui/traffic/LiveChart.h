#pragma once

#include "model/Records.h"
#include "ui/traffic/TrafficChart.h"

class QAreaSeries;
class QLineSeries;
class QValueAxis;

// The recent down- and upstream rates in Mbit/s: the download as a filled area under its
// line, the upload as a line. A new history replaces the points of the same series.
class LiveChart : public TrafficChart
{
    Q_OBJECT
public:
    explicit LiveChart(QWidget* parent = nullptr);

    void setHistory(const QList<RateSample>& history);

    QLineSeries* downSeries() const { return m_down; }
    QLineSeries* upSeries() const { return m_up; }
    QAreaSeries* areaSeries() const { return m_area; }

protected:
    void applyColors(const QPalette& palette) override;

private:
    QLineSeries* m_down;
    QLineSeries* m_up;
    QAreaSeries* m_area;
    QValueAxis* m_time;
    QList<QPointF> m_downPoints;
    QList<QPointF> m_upPoints;
};

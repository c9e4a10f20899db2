#pragma once

#include <QWidget>

class FritzModel;
class Row;
class TrackingNote;
class WeekChart;

// The last seven days: the day chart, their sum and since when days are recorded.
class WeekTrafficView : public QWidget
{
    Q_OBJECT
public:
    explicit WeekTrafficView(FritzModel& m, QWidget* parent = nullptr);

    WeekChart* chart() const { return m_chart; }

private:
    void refresh();

    FritzModel& m_model;
    WeekChart* m_chart;
    Row* m_sum;
    TrackingNote* m_note;
};

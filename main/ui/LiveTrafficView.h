#pragma once

#include <QWidget>

class FritzModel;
class LiveChart;
class Row;
class Text;

// The recent rates: the rate chart, the current rates against the line's maxima and the
// peaks of the last minutes.
class LiveTrafficView : public QWidget
{
    Q_OBJECT
public:
    explicit LiveTrafficView(FritzModel& m, QWidget* parent = nullptr);

    LiveChart* chart() const { return m_chart; }

private:
    void refresh();

    FritzModel& m_model;
    LiveChart* m_chart;
    Text* m_collecting;
    Row* m_peak;
};

#pragma once

#include <QWidget>

class FritzModel;
class LiveChart;
class RateBar;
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
    RateBar* downBar() const { return m_downBar; }
    RateBar* upBar() const { return m_upBar; }

private:
    void refresh();

    FritzModel& m_model;
    LiveChart* m_chart;
    Text* m_collecting;
    RateBar* m_downBar;
    RateBar* m_upBar;
    Row* m_peak;
};

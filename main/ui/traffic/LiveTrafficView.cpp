/*
 * Builds the live tab: the rate chart with a "collecting" notice over it, a bar each for the
 * current down- and upstream rate against the line's maximum, and the peak row. A single refresh()
 * reads the model's history and rates and updates all of these. It is handed to a ViewRefresh that
 * follows the model's historyChanged and internetChanged signals. The constructor also calls it
 * once, so the view is filled before the first signal arrives.
 */
#include "ui/traffic/LiveTrafficView.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "ui/traffic/LiveChart.h"
#include "ui/traffic/RateBar.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/Text.h"
#include "ui/widgets/ViewRefresh.h"

#include <QGridLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

LiveTrafficView::LiveTrafficView(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_chart(new LiveChart),
      m_collecting(new Text(u"Sammle Daten …"_s, Look::TextStyle::Caption, Look::Tone::Secondary)),
      m_downBar(new RateBar(u"↓"_s, m.downRate(), m.maxDown(), Look::Tone::Blue)),
      m_upBar(new RateBar(u"↑"_s, m.upRate(), m.maxUp(), Look::Tone::Green)),
      m_peak(new Row(u"Spitze (5 Min)"_s))
{
    setObjectName(u"liveView"_s);
    m_chart->setObjectName(u"liveChart"_s);
    m_collecting->setObjectName(u"collecting"_s);
    // Lets mouse events pass through to the chart beneath, since the notice lies on top of it.
    m_collecting->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_downBar->setObjectName(u"downBar"_s);
    m_upBar->setObjectName(u"upBar"_s);
    m_peak->setObjectName(u"peak"_s);

    // The notice lies over the chart, in the same cell.
    auto* chartCell = new QGridLayout;
    chartCell->setContentsMargins(0, 0, 0, 0);
    chartCell->addWidget(m_chart, 0, 0);
    chartCell->addWidget(m_collecting, 0, 0, Qt::AlignCenter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(chartCell);
    column->addWidget(m_downBar);
    column->addWidget(m_upBar);
    column->addWidget(m_peak);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m, &FritzModel::historyChanged);
    refresher->follow(&m, &FritzModel::internetChanged);
    refresh();
}

void LiveTrafficView::refresh()
{
    const QList<RateSample>& history = m_model.rateHistory();
    m_chart->setHistory(history);
    // With one sample or none there is no line to draw yet, so the notice stays up; from two
    // samples on it is hidden.
    m_collecting->setVisible(history.size() <= 1);
    m_downBar->setValue(m_model.downRate(), m_model.maxDown());
    m_upBar->setValue(m_model.upRate(), m_model.maxUp());
    const auto peak = TrafficRules::peak(history);
    // peak() gives nothing for an empty history or one whose down rates are all 0 or below; the
    // row is then hidden and keeps its last text.
    if (peak)
        m_peak->setValue(TrafficRules::arrows(Fmt::rate(peak->down), Fmt::rate(peak->up)));
    m_peak->setVisible(peak.has_value());
}

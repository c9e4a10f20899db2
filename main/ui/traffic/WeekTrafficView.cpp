/*
 * Shows the model's last seven days of traffic as a chart, the received and sent totals in one
 * row, and a note of when recording began. The constructor stacks these three parts in a
 * margin-free column. It fills them once at once, then again through ViewRefresh each time the
 * model reports a history change.
 */
#include "ui/traffic/WeekTrafficView.h"

#include "model/Fmt.h"
#include "model/FritzModel.h"
#include "ui/traffic/TrackingNote.h"
#include "ui/traffic/TrafficRules.h"
#include "ui/traffic/WeekChart.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/ViewRefresh.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

WeekTrafficView::WeekTrafficView(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_chart(new WeekChart), m_sum(new Row(u"Summe 7 Tage"_s)),
      m_note(new TrackingNote)
{
    setObjectName(u"weekView"_s);
    m_chart->setObjectName(u"weekChart"_s);
    m_sum->setObjectName(u"weekSum"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(m_chart);
    column->addWidget(m_sum);
    column->addWidget(m_note);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m, &FritzModel::historyChanged);
    refresh();
}

void WeekTrafficView::refresh()
{
    const TrafficCounter& traffic = m_model.traffic();
    // The seven days are counted back from the current time at each refresh, so the window moves
    // on as the clock does.
    const QList<DayTraffic> days = traffic.lastDays(7, QDateTime::currentDateTime());
    m_chart->setDays(days);
    const auto [rx, tx] = TrafficRules::sum(days);
    m_sum->setValue(TrafficRules::arrows(Fmt::bytes(rx), Fmt::bytes(tx)));
    m_note->setSince(traffic.trackingSince());
}

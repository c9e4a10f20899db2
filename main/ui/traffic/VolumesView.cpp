#include "ui/traffic/VolumesView.h"

#include "model/FritzModel.h"
#include "ui/traffic/TrackingNote.h"
#include "ui/traffic/VolumePair.h"
#include "ui/widgets/Divider.h"
#include "ui/widgets/Row.h"
#include "ui/widgets/ViewRefresh.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// Lists the received and sent volumes for today, yesterday, this month and last month from the
// model's traffic counter. Below a divider come the router's totals since its restart and the
// tracking note. refresh() fills every row at once; a ViewRefresh calls it on the model's history
// and internet signals, and the constructor calls it once.
VolumesView::VolumesView(FritzModel& m, QWidget* parent)
    : QWidget(parent), m_model(m), m_today(new VolumePair), m_yesterday(new VolumePair),
      m_thisMonth(new VolumePair), m_lastMonth(new VolumePair), m_sinceRestart(new VolumePair),
      m_note(new TrackingNote)
{
    setObjectName(u"volumesView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // Names each pair and wraps it in a Row with its caption; the rows stack in the order they are
    // added.
    const auto add = [column](const QString& label, VolumePair* pair, const QString& name) {
        pair->setObjectName(name);
        column->addWidget(new Row(label, pair, nullptr));
    };
    add(u"Heute"_s, m_today, u"today"_s);
    add(u"Gestern"_s, m_yesterday, u"yesterday"_s);
    add(u"Dieser Monat"_s, m_thisMonth, u"thisMonth"_s);
    add(u"Letzter Monat"_s, m_lastMonth, u"lastMonth"_s);
    column->addWidget(new Divider);
    add(u"Seit Router-Neustart"_s, m_sinceRestart, u"sinceRestart"_s);
    column->addWidget(m_note);

    auto* refresher = new ViewRefresh(this, [this] { refresh(); });
    refresher->follow(&m, &FritzModel::historyChanged);
    refresher->follow(&m, &FritzModel::internetChanged);
    refresh();
}

void VolumesView::refresh()
{
    const TrafficCounter& traffic = m_model.traffic();
    // One clock reading serves all four periods, so the days and months are measured against the
    // same moment.
    const QDateTime now = QDateTime::currentDateTime();
    const auto show = [](VolumePair* pair, TrafficCounter::Volumes volumes) {
        pair->setVolumes(volumes.first, volumes.second);
    };
    // The number counts back from now: 0 is the current day or month, 1 the one before.
    show(m_today, traffic.day(0, now));
    show(m_yesterday, traffic.day(1, now));
    show(m_thisMonth, traffic.month(0, now));
    show(m_lastMonth, traffic.month(1, now));
    // These totals come from the model directly, not from the traffic counter.
    m_sinceRestart->setVolumes(m_model.totalRecv(), m_model.totalSent());
    // The note hides itself while the counter has no first recorded day.
    m_note->setSince(traffic.trackingSince());
}

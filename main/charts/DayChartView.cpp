/*
 * Draws the week chart as one stacked bar series of a download set and an upload set, over a
 * bottom axis of day labels and the shared value axis. The constructor wires sets, series and axes
 * once. After that, draw() changes only the categories, bar values and marks that differ from what
 * is shown.
 */
#include "charts/DayChartView.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QStackedBarSeries>

using namespace Qt::StringLiterals;

namespace {

// Changes the set's values where they differ, so unchanged bars stay as they are.
void setValues(QBarSet* set, const QList<double>& values)
{
    // A different count can't be patched in place (for example 7 bars shown and 14 new values), so
    // every bar is removed and all the new values are appended.
    if (set->count() != values.size()) {
        set->remove(0, set->count());
        set->append(values);
        return;
    }
    for (qsizetype i = 0; i < values.size(); ++i)
        if (set->at(i) != values[i])
            set->replace(i, values[i]);
}

} // namespace

DayChartView::DayChartView(const QString& unit, QWidget* parent)
    : TrafficChartView(unit, parent), m_series(new QStackedBarSeries(this)),
      m_downSet(new QBarSet(u"Download"_s)), m_upSet(new QBarSet(u"Upload"_s)),
      m_days(new QBarCategoryAxis(this))
{
    m_series->append(m_downSet);
    m_series->append(m_upSet);
    QChart* c = chart();
    c->addSeries(m_series);
    m_days->setGridLineVisible(false);
    m_days->setLineVisible(false);
    m_days->setTruncateLabels(false);
    c->addAxis(m_days, Qt::AlignBottom);
    m_series->attachAxis(m_days);
    m_series->attachAxis(valueAxis());
}

void DayChartView::setStyle(const ChartStyle& style)
{
    m_days->setLabelsFont(style.font);
    applyStyle(style);
}

void DayChartView::draw(const DayPlot& plot)
{
    // Repeated day labels get zero-width spaces, so the category axis keeps one column per day.
    const QStringList days = distinct(plot.days);
    if (days != m_days->categories())
        m_days->setCategories(days);
    setValues(m_downSet, plot.down);
    setValues(m_upSet, plot.up);
    setMarks(plot.marks);
}

void DayChartView::applyColors(const ChartStyle& style)
{
    styleAxis(m_days, style);
    m_downSet->setColor(style.down);
    m_downSet->setBorderColor(Qt::transparent);
    m_upSet->setColor(style.up);
    m_upSet->setBorderColor(Qt::transparent);
}

#include "ui/traffic/WeekChart.h"

#include "ui/look/Look.h"
#include "ui/traffic/TrafficRules.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QStackedBarSeries>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int chartHeight = 100;
// Tenths of a GB at the finest, the precision of the labels.
constexpr double minStep = 0.1;

// Changes the set's values where they differ, so unchanged bars stay as they are.
void setValues(QBarSet* set, const QList<double>& values)
{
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

WeekChart::WeekChart(QWidget* parent)
    : TrafficChart(u"GB"_s, &TrafficRules::volumeLabel, minStep, chartHeight, parent),
      m_series(new QStackedBarSeries(this)), m_downSet(new QBarSet(u"Download"_s)),
      m_upSet(new QBarSet(u"Upload"_s)), m_days(new QBarCategoryAxis(this))
{
    m_series->append(m_downSet);
    m_series->append(m_upSet);
    QChart* c = chart();
    c->addSeries(m_series);
    m_days->setGridLineVisible(false);
    m_days->setLineVisible(false);
    m_days->setTruncateLabels(false);
    m_days->setLabelsFont(Look::font(Look::TextStyle::Caption2));
    c->addAxis(m_days, Qt::AlignBottom);
    m_series->attachAxis(m_days);
    m_series->attachAxis(valueAxis());
    applyPalette();
}

void WeekChart::setDays(const QList<DayTraffic>& days)
{
    QStringList letters;
    QList<double> down;
    QList<double> up;
    double top = 0;
    for (const DayTraffic& day : days) {
        letters << TrafficRules::weekday(day.date.date());
        down << TrafficRules::gigabytes(day.rx);
        up << TrafficRules::gigabytes(day.tx);
        top = std::max(top, down.last() + up.last());
    }
    letters = distinct(letters);
    if (letters != m_days->categories())
        m_days->setCategories(letters);
    setValues(m_downSet, down);
    setValues(m_upSet, up);
    setTop(top);
}

QStringList WeekChart::dayLabels() const
{
    return shown(m_days->categories());
}

void WeekChart::applyColors(const QPalette& palette)
{
    styleAxis(m_days, palette);
    m_downSet->setColor(Look::color(Look::Tone::Blue, palette));
    m_downSet->setBorderColor(Qt::transparent);
    m_upSet->setColor(Look::color(Look::Tone::Green, palette));
    m_upSet->setBorderColor(Qt::transparent);
}

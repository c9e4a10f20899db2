#include "ui/traffic/LiveChart.h"

#include "ui/look/Look.h"
#include "ui/traffic/TrafficRules.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
constexpr int chartHeight = 90;
// Whole Mbit/s between marks, so no two marks read alike.
constexpr double minStep = 1;
} // namespace

LiveChart::LiveChart(QWidget* parent)
    : TrafficChart(u"Mbit/s"_s, &TrafficRules::rateLabel, minStep, chartHeight, parent),
      m_down(new QLineSeries(this)), m_up(new QLineSeries(this)), m_area(new QAreaSeries(m_down)),
      m_time(new QValueAxis(this))
{
    // Straight lines between samples, for the area and both lines alike.
    m_area->setName(u"Download"_s);
    m_down->setName(u"Download"_s);
    m_up->setName(u"Upload"_s);
    QChart* c = chart();
    c->addAxis(m_time, Qt::AlignBottom);
    m_time->setVisible(false);
    m_time->setRange(0, 1);
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(m_area), static_cast<QAbstractSeries*>(m_down),
          static_cast<QAbstractSeries*>(m_up)}) {
        c->addSeries(series);
        series->attachAxis(m_time);
        series->attachAxis(valueAxis());
    }
    applyPalette();
}

void LiveChart::setHistory(const QList<RateSample>& history)
{
    QList<QPointF> down;
    QList<QPointF> up;
    down.reserve(history.size());
    up.reserve(history.size());
    double top = 0;
    if (!history.isEmpty()) {
        // Time runs across the width from the oldest sample (0) to the newest (1), so the hidden
        // time axis keeps its range and a poll changes only the points.
        const qint64 first = history.first().date.toMSecsSinceEpoch();
        const double span = double(std::max<qint64>(history.last().date.toMSecsSinceEpoch() - first, 1));
        for (const RateSample& sample : history) {
            const double x = double(sample.date.toMSecsSinceEpoch() - first) / span;
            down.append({x, TrafficRules::megabits(sample.down)});
            up.append({x, TrafficRules::megabits(sample.up)});
            top = std::max({top, down.last().y(), up.last().y()});
        }
    }
    if (down == m_downPoints && up == m_upPoints)
        return;
    m_downPoints = down;
    m_upPoints = up;
    setTop(top);
    m_down->replace(down);
    m_up->replace(up);
}

void LiveChart::applyColors(const QPalette& palette)
{
    const QColor blue = Look::color(Look::Tone::Blue, palette);
    QColor fill = blue;
    fill.setAlphaF(0.35f);
    m_area->setPen(Qt::NoPen);
    m_area->setBrush(fill);
    m_down->setPen(QPen(blue, 2));
    m_up->setPen(QPen(Look::color(Look::Tone::Green, palette), 2));
}

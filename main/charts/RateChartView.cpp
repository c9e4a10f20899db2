/*
 * Draws the rate chart from two line series and an area series built on the download line. All
 * three sit on a hidden time axis fixed to 0..1 and on the shared value axis. draw() keeps the
 * last plot so that it can skip series that did not change.
 */
#include "charts/RateChartView.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QLineSeries>
#include <QValueAxis>

using namespace Qt::StringLiterals;

RateChartView::RateChartView(const QString& unit, QWidget* parent)
    : TrafficChartView(unit, parent), m_down(new QLineSeries(this)), m_up(new QLineSeries(this)),
      m_area(new QAreaSeries(m_down)), m_time(new QValueAxis(this))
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
}

void RateChartView::draw(const RatePlot& plot)
{
    setMarks(plot.marks);
    // Comparing with the previous plot avoids replacing a series' points when nothing changed.
    // This only works because m_plot is updated last.
    if (plot.down != m_plot.down)
        m_down->replace(plot.down);
    if (plot.up != m_plot.up)
        m_up->replace(plot.up);
    m_plot = plot;
}

void RateChartView::applyColors(const ChartStyle& style)
{
    m_area->setPen(Qt::NoPen);
    m_area->setBrush(style.downFill);
    m_down->setPen(QPen(style.down, 2));
    m_up->setPen(QPen(style.up, 2));
}

/*
 * Sets up the shared look of the traffic charts on a Qt Charts view and manages its value axis.
 * setTop() asks TrafficRules for tick values, labels them with the chart's own rule, and rebuilds
 * the category axis only when the ticks change. distinct() and shown() let equal labels sit on the
 * axis, which keys its categories by text. applyPalette() restyles the axis and calls the
 * subclass's applyColors(), and runs again on each palette change.
 */
#include "ui/traffic/TrafficChart.h"

#include "ui/look/Look.h"
#include "ui/traffic/TrafficRules.h"

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>

namespace {
// Invisible when drawn, so appending it makes equal label texts differ without changing how they
// look.
const QChar zeroWidthSpace(0x200B);
}

TrafficChart::TrafficChart(const QString& unit, Label label, double minStep, int height, QWidget* parent)
    : QChartView(parent), m_axis(new QCategoryAxis), m_label(label), m_minStep(minStep)
{
    setFixedHeight(height);
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The background is switched off for the widget, the viewport and the scene alike, so the
    // chart shows whatever lies behind it.
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);
    setFocusPolicy(Qt::NoFocus);

    QChart* c = chart();
    c->legend()->hide();
    c->setBackgroundVisible(false);
    c->setPlotAreaBackgroundVisible(false);
    c->setBackgroundRoundness(0);
    // Room for half a label above the top mark and below the bottom one, which sit on the edges.
    const int half = QFontMetrics(Look::font(Look::TextStyle::Caption2)).height() / 2 + 1;
    c->setMargins({0, half, 0, half});
    c->layout()->setContentsMargins(0, 0, 0, 0);

    m_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axis->setTitleText(unit);
    m_axis->setLineVisible(false);
    // A chart this low leaves a mark less height than a line of text needs by Qt's reckoning.
    m_axis->setTruncateLabels(false);
    m_axis->setLabelsFont(Look::font(Look::TextStyle::Caption2));
    m_axis->setTitleFont(Look::font(Look::TextStyle::Caption2));
    c->addAxis(m_axis, Qt::AlignRight);
    // Gives an empty chart marks until a subclass sets a real top. With top 0, ticks() falls back
    // to twice minStep, for example marks 0, 1, 2 for a minStep of 1.
    setTop(0);
}

QStringList TrafficChart::valueLabels() const
{
    return shown(m_axis->categoriesLabels());
}

QStringList TrafficChart::distinct(const QStringList& labels)
{
    QStringList result;
    for (qsizetype i = 0; i < labels.size(); ++i)
        result << labels[i] + QString(labels.first(i).count(labels[i]), zeroWidthSpace);
    return result;
}

QStringList TrafficChart::shown(QStringList labels)
{
    for (QString& label : labels)
        label.remove(zeroWidthSpace);
    return labels;
}

void TrafficChart::setTop(double top)
{
    const QList<double> ticks = TrafficRules::ticks(top, m_minStep);
    if (ticks == m_ticks)
        return;
    m_ticks = ticks;
    // Every old category is removed by its label before the new ones go in, so no stale mark stays
    // on the axis.
    for (const QString& label : m_axis->categoriesLabels())
        m_axis->remove(label);
    QStringList labels;
    for (double tick : ticks)
        labels << m_label(tick);
    labels = distinct(labels);
    // append() takes each mark as the upper end of its category, so the start value 0 opens the
    // first one. The labels then sit on the mark values.
    m_axis->setStartValue(ticks.first());
    for (qsizetype i = 0; i < ticks.size(); ++i)
        m_axis->append(labels[i], ticks[i]);
    m_axis->setRange(ticks.first(), ticks.last());
}

void TrafficChart::styleAxis(QAbstractAxis* axis, const QPalette& palette)
{
    axis->setLabelsBrush(Look::color(Look::Tone::Secondary, palette));
    axis->setTitleBrush(Look::color(Look::Tone::Secondary, palette));
    QColor grid = palette.color(QPalette::WindowText);
    grid.setAlphaF(0.15f);
    QPen pen(grid, 1);
    // A cosmetic pen keeps the grid line one pixel wide whatever the chart's transform.
    pen.setCosmetic(true);
    axis->setGridLinePen(pen);
}

void TrafficChart::changeEvent(QEvent* event)
{
    QChartView::changeEvent(event);
    // The base handler runs first; then the axis and the series take the new palette's colours.
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

void TrafficChart::applyPalette()
{
    styleAxis(m_axis, palette());
    applyColors(palette());
}

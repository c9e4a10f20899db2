#include "charts/TrafficChartView.h"

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsLineItem>

namespace {

const QChar zeroWidthSpace(0x200B);

void cacheLines(QGraphicsItem* item, QGraphicsItem::CacheMode mode)
{
    for (QGraphicsItem* child : item->childItems()) {
        if (child->type() != QGraphicsLineItem::Type)
            cacheLines(child, mode);
        // Setting the mode again would drop the cached pixels.
        else if (child->cacheMode() != mode)
            child->setCacheMode(mode);
    }
}

} // namespace

TrafficChartView::TrafficChartView(const QString& unit, QWidget* parent)
    : QChartView(parent), m_axis(new QCategoryAxis)
{
    setFrameShape(QFrame::NoFrame);
    setRenderHint(QPainter::Antialiasing);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAttribute(Qt::WA_TranslucentBackground);
    viewport()->setAutoFillBackground(false);
    setBackgroundBrush(Qt::NoBrush);
    setFocusPolicy(Qt::NoFocus);

    QChart* c = chart();
    c->legend()->hide();
    c->setBackgroundVisible(false);
    c->setPlotAreaBackgroundVisible(false);
    c->setBackgroundRoundness(0);
    c->layout()->setContentsMargins(0, 0, 0, 0);

    m_axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    m_axis->setTitleText(unit);
    m_axis->setLineVisible(false);
    // A chart this low leaves a mark less height than a line of text needs by Qt's reckoning.
    m_axis->setTruncateLabels(false);
    c->addAxis(m_axis, Qt::AlignRight);
}

QStringList TrafficChartView::distinct(const QStringList& labels)
{
    QStringList result;
    for (qsizetype i = 0; i < labels.size(); ++i)
        result << labels[i] + QString(labels.first(i).count(labels[i]), zeroWidthSpace);
    return result;
}

void TrafficChartView::setMarks(const ChartMarks& marks)
{
    if (marks == m_marks || marks.values.isEmpty())
        return;
    m_marks = marks;
    for (const QString& label : m_axis->categoriesLabels())
        m_axis->remove(label);
    const QStringList labels = distinct(marks.labels);
    m_axis->setStartValue(marks.values.first());
    for (qsizetype i = 0; i < marks.values.size(); ++i)
        m_axis->append(labels[i], marks.values[i]);
    m_axis->setRange(marks.values.first(), marks.values.last());
}

void TrafficChartView::applyStyle(const ChartStyle& style)
{
    // Room for half a label above the top mark and below the bottom one, which sit on the edges.
    const int half = QFontMetrics(style.font).height() / 2 + 1;
    chart()->setMargins({0, half, 0, half});
    m_axis->setLabelsFont(style.font);
    m_axis->setTitleFont(style.font);
    styleAxis(m_axis, style);
    applyColors(style);
}

// The series move over the grid every poll, and an antialiased line costs as much to draw as the
// series themselves. Each grid line keeps its pixels instead; Qt draws them anew when the line
// moves or its pen changes (marks, size, palette). Qt Charts makes the lines as it lays the axis
// out, so new ones are looked for before each paint. Qt would scale kept pixels to a device of
// more than one pixel per point (a HiDPI screen, the screenshots), so there the lines are drawn.
void TrafficChartView::drawBackground(QPainter* painter, const QRectF& rect)
{
    const bool pixelForPixel = painter->deviceTransform().type() <= QTransform::TxTranslate;
    cacheLines(chart(), pixelForPixel ? QGraphicsItem::DeviceCoordinateCache : QGraphicsItem::NoCache);
    QChartView::drawBackground(painter, rect);
}

void TrafficChartView::styleAxis(QAbstractAxis* axis, const ChartStyle& style)
{
    axis->setLabelsBrush(style.text);
    axis->setTitleBrush(style.text);
    QPen pen(style.grid, 1);
    pen.setCosmetic(true);
    axis->setGridLinePen(pen);
}

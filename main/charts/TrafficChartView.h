#pragma once

#include "ui/traffic/ChartDrawing.h"

#include <QChartView>

class QCategoryAxis;

// What the traffic charts share: no legend and no background of their own, the value axis at
// the right edge with the marks and labels given, each with a grid line, the unit as the
// axis title, and the colours and font given.
class TrafficChartView : public QChartView
{
    Q_OBJECT
public:
    // Repeated texts made distinct for an axis, which takes each text once: a zero-width space
    // per earlier use looks the same.
    static QStringList distinct(const QStringList& labels);

protected:
    TrafficChartView(const QString& unit, QWidget* parent);

    QCategoryAxis* valueAxis() const { return m_axis; }
    // The axis is touched only when the marks change.
    void setMarks(const ChartMarks& marks);
    // The font, the axis and, through applyColors(), the series.
    void applyStyle(const ChartStyle& style);
    virtual void applyColors(const ChartStyle& style) = 0;
    static void styleAxis(QAbstractAxis* axis, const ChartStyle& style);
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    QCategoryAxis* m_axis;
    ChartMarks m_marks;
};

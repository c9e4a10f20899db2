#pragma once

#include <QChartView>
#include <QList>

class QCategoryAxis;

// What the traffic charts share: no legend and no background of their own, the value axis at
// the right edge with about three round marks, each with a grid line and a label written by
// the chart's own rule, the unit as the axis title, colours that follow the palette.
class TrafficChart : public QChartView
{
    Q_OBJECT
public:
    using Label = QString (*)(double);

    QCategoryAxis* valueAxis() const { return m_axis; }
    // The marks' labels, as drawn.
    QStringList valueLabels() const;

    // Repeated texts made distinct for an axis, which takes each text once: a zero-width space
    // per earlier use looks the same.
    static QStringList distinct(const QStringList& labels);
    // The texts as shown, without what distinct() added.
    static QStringList shown(QStringList labels);

protected:
    TrafficChart(const QString& unit, Label label, double minStep, int height, QWidget* parent);

    // Marks for values from 0 up to `top`; the axis is touched only when the marks change.
    void setTop(double top);
    // Gives the series their colours; called by applyPalette().
    virtual void applyColors(const QPalette& palette) = 0;
    // Colours the axes and series for the current palette; again on every palette change.
    void applyPalette();
    // Styles an axis's texts and lines for the palette.
    static void styleAxis(QAbstractAxis* axis, const QPalette& palette);

    void changeEvent(QEvent* event) override;

private:
    QCategoryAxis* m_axis;
    Label m_label;
    double m_minStep;
    QList<double> m_ticks;
};

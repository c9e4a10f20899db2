#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QStringList>
#include <QtPlugin>

class QWidget;

// What the traffic views hand to the chart plugin (zorvane-charts). The views work out every
// value, mark and colour; the plugin only draws them with Qt Charts, which is thus in the
// process only while a chart is on screen.

struct ChartStyle
{
    QFont font;
    QColor text;
    QColor grid;
    QColor down;
    QColor downFill;
    QColor up;
    friend bool operator==(const ChartStyle&, const ChartStyle&) = default;
};

// The value axis at the right edge: marks from the bottom of the chart to its top, each with a
// grid line and its label.
struct ChartMarks
{
    QList<double> values;
    QStringList labels;
    friend bool operator==(const ChartMarks&, const ChartMarks&) = default;
};

// Rates over time, x from 0 (oldest) to 1 (newest): the download as a filled area under its
// line, the upload as a line.
struct RatePlot
{
    QList<QPointF> down;
    QList<QPointF> up;
    ChartMarks marks;
    friend bool operator==(const RatePlot&, const RatePlot&) = default;
};

// One column per day, the download stacked under the upload, the day's label beneath.
struct DayPlot
{
    QStringList days;
    QList<double> down;
    QList<double> up;
    ChartMarks marks;
    friend bool operator==(const DayPlot&, const DayPlot&) = default;
};

// One chart drawn by the plugin, a widget of its own; deleting it removes it.
template <class Plot> class PlotView
{
public:
    virtual ~PlotView() = default;
    virtual QWidget* widget() = 0;
    virtual void setStyle(const ChartStyle& style) = 0;
    // Redraws what differs from the plot drawn before.
    virtual void draw(const Plot& plot) = 0;
};

// The plugin's root object.
class ChartDrawing
{
public:
    virtual ~ChartDrawing() = default;
    // The axis carries `unit` as its title.
    virtual PlotView<RatePlot>* rateChart(const QString& unit, QWidget* parent) = 0;
    virtual PlotView<DayPlot>* dayChart(const QString& unit, QWidget* parent) = 0;
};

#define ChartDrawing_iid "org.zorvane.ChartDrawing/1"
Q_DECLARE_INTERFACE(ChartDrawing, ChartDrawing_iid)

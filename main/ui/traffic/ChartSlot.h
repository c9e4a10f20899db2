#pragma once

#include "ui/traffic/ChartDrawing.h"

#include <QPointer>
#include <QWidget>

// The place of a traffic chart in its view, at the chart's height (as designed, grown with the
// desktop's font). The chart plugin draws the
// chart in it from the first time it is shown until its window closes; then the chart and, once
// no other chart is left, the plugin are given up, until the slot is shown again.
class ChartSlot : public QWidget
{
    Q_OBJECT
public:
    // The chart's widget while drawn; none before the slot is first shown, after its window
    // closed, or where the plugin cannot be loaded.
    QWidget* drawn() const { return m_drawn; }

protected:
    ChartSlot(int height, QWidget* parent);
    ~ChartSlot() override;

    // Makes the chart in this slot with `style` and what it is to show; returns its widget.
    virtual QWidget* make(ChartDrawing& drawing, const ChartStyle& style) = 0;
    // Gives the chart drawn now its colours and font anew.
    virtual void restyle(const ChartStyle& style) = 0;

    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ChartStyle style() const;
    void release();

    int m_height;
    QPointer<QWidget> m_drawn;
    QPointer<QWidget> m_window;
};

// A slot whose chart draws one kind of plot; it keeps the plot to draw it on the next chart.
template <class Plot> class PlotSlot : public ChartSlot
{
public:
    const Plot& plot() const { return m_plot; }

protected:
    using Make = PlotView<Plot>* (ChartDrawing::*)(const QString& unit, QWidget* parent);
    PlotSlot(Make make, QString unit, int height, QWidget* parent)
        : ChartSlot(height, parent), m_make(make), m_unit(std::move(unit))
    {}

    // Draws only a plot that differs from the one before.
    void setPlot(Plot plot)
    {
        if (plot == m_plot)
            return;
        m_plot = std::move(plot);
        if (drawn())
            m_view->draw(m_plot);
    }

private:
    QWidget* make(ChartDrawing& drawing, const ChartStyle& style) override
    {
        m_view = (drawing.*m_make)(m_unit, this);
        m_view->setStyle(style);
        m_view->draw(m_plot);
        return m_view->widget();
    }
    void restyle(const ChartStyle& style) override { m_view->setStyle(style); }

    Make m_make;
    QString m_unit;
    Plot m_plot;
    // Valid while drawn() is set: both are the same object.
    PlotView<Plot>* m_view = nullptr;
};

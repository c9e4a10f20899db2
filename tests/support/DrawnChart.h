#pragma once

// Needs Qt Charts linked into the test: the parts of a traffic chart as the chart plugin drew
// them, found by kind and name.

#include "ui/traffic/ChartSlot.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QLineSeries>
#include <QStackedBarSeries>

struct DrawnChart
{
    QChartView* view;

    explicit DrawnChart(const ChartSlot* slot) : view(qobject_cast<QChartView*>(slot->drawn()))
    {
        if (!view)
            qFatal("no chart drawn");
    }

    QChart* chart() const { return view->chart(); }

    template <class Series> Series* series(QAbstractSeries::SeriesType type, const QString& name) const
    {
        for (QAbstractSeries* s : chart()->series())
            if (s->type() == type && s->name() == name)
                return static_cast<Series*>(s);
        return nullptr;
    }
    QLineSeries* line(const QString& name) const
    {
        return series<QLineSeries>(QAbstractSeries::SeriesTypeLine, name);
    }
    QAreaSeries* area() const
    {
        return series<QAreaSeries>(QAbstractSeries::SeriesTypeArea, QStringLiteral("Download"));
    }
    QBarSet* bars(const QString& label) const
    {
        const auto* stack = qobject_cast<QStackedBarSeries*>(chart()->series().value(0));
        for (QBarSet* set : stack ? stack->barSets() : QList<QBarSet*>())
            if (set->label() == label)
                return set;
        return nullptr;
    }

    QCategoryAxis* valueAxis() const
    {
        return qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Vertical).value(0));
    }
    // The marks' labels, as drawn.
    QStringList valueLabels() const { return shown(valueAxis()->categoriesLabels()); }
    // The day labels under the columns, as drawn.
    QStringList dayLabels() const
    {
        return shown(qobject_cast<QBarCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0))->categories());
    }

    // An axis takes each text once; repeated ones carry zero-width spaces that do not show.
    static QStringList shown(QStringList labels)
    {
        for (QString& label : labels)
            label.remove(QChar(0x200B));
        return labels;
    }
};

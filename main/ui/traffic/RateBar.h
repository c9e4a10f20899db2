#pragma once

#include "ui/look/Look.h"

#include <QWidget>

class Text;

// A data rate as a labelled bar: the label in the bar's colour, the bar filled to the rate's
// share of a maximum, and the rate as text.
class RateBar : public QWidget
{
    Q_OBJECT
public:
    RateBar(const QString& label, double value, double max, Look::Tone color, QWidget* parent = nullptr);

    // Repaints only what changed.
    void setValue(double value, double max);
    double value() const { return m_value; }
    double max() const { return m_max; }
    Look::Tone color() const { return m_color; }

    // Width of the level in a bar `available` wide: the share value / max, at most all of it,
    // none without a maximum; never narrower than a stub of 4.
    static double levelWidth(double available, double value, double max);

private:
    double m_value;
    double m_max;
    Look::Tone m_color;
    QWidget* m_track;
    Text* m_rate;
};

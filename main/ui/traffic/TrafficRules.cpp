#include "ui/traffic/TrafficRules.h"

#include "model/Fmt.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TrafficRules {
namespace {

// The integer part, where it fits a long long.
std::optional<long long> wholePart(double value)
{
    constexpr double limit = 9.2e18;
    if (!std::isfinite(value) || std::abs(value) >= limit)
        return std::nullopt;
    return static_cast<long long>(std::trunc(value));
}

// 1, 2 or 5 times a power of ten: the next one up, or the nearest.
double roundNumber(double x, bool up)
{
    const double power = std::pow(10.0, std::floor(std::log10(x)));
    const double q = x / power;
    double nice = 10;
    if (up)
        nice = q <= 1 ? 1 : q <= 2 ? 2 : q <= 5 ? 5 : 10;
    else
        nice = q < 1.5 ? 1 : q < 3 ? 2 : q < 7 ? 5 : 10;
    return nice * power;
}

// Whole Mbit/s between the live chart's marks, so no two marks read alike; tenths of a GB
// between the week chart's, the precision of their labels.
constexpr double rateStep = 1;
constexpr double volumeStep = 0.1;

ChartMarks marks(double top, double minStep, QString (*label)(double))
{
    ChartMarks marks{.values = ticks(top, minStep), .labels = {}};
    for (double value : marks.values)
        marks.labels << label(value);
    return marks;
}

} // namespace

View view(int tab)
{
    switch (tab) {
    case 0:
        return View::Live;
    case 1:
        return View::Week;
    default:
        return View::Volumes;
    }
}

int segment(int tab)
{
    return tab >= 0 && tab <= 2 ? tab : -1;
}

std::optional<Peak> peak(const QList<RateSample>& history)
{
    if (history.isEmpty())
        return std::nullopt;
    const auto byDown = [](const RateSample& a, const RateSample& b) { return a.down < b.down; };
    const auto byUp = [](const RateSample& a, const RateSample& b) { return a.up < b.up; };
    const double down = std::ranges::max_element(history, byDown)->down;
    if (!(down > 0))
        return std::nullopt;
    return Peak{down, std::ranges::max_element(history, byUp)->up};
}

QString arrows(const QString& down, const QString& up)
{
    return u"↓ "_s + down + u"  ↑ "_s + up;
}

double megabits(double bitsPerSecond)
{
    return bitsPerSecond / 1'000'000;
}

double gigabytes(double bytes)
{
    return bytes / 1'000'000'000;
}

QString rateLabel(double value)
{
    const auto whole = wholePart(value);
    return whole ? QString::asprintf("%lld", *whole) : QString();
}

QString volumeLabel(double value)
{
    if (std::isfinite(value) && value < 10)
        return Fmt::fixed(value, 1);
    return rateLabel(value);
}

QList<double> ticks(double top, double minStep)
{
    // Loose round numbers for a desired count of three marks, as chart libraries choose them.
    if (!(top > 0) || !std::isfinite(top))
        top = 2 * minStep;
    const double range = roundNumber(top, true);
    const double step = std::max(roundNumber(range / 2, false), minStep);
    // A quotient a rounding error above a whole number needs no extra mark.
    const int count = std::max(1, int(std::ceil(top / step - 1e-9)));
    QList<double> marks;
    for (int i = 0; i <= count; ++i)
        marks.append(i * step);
    return marks;
}

RatePlot ratePlot(const QList<RateSample>& history)
{
    RatePlot plot;
    plot.down.reserve(history.size());
    plot.up.reserve(history.size());
    double top = 0;
    if (!history.isEmpty()) {
        // The x range stays 0 to 1, so a poll changes only the points.
        const qint64 first = history.first().date.toMSecsSinceEpoch();
        const double span = double(std::max<qint64>(history.last().date.toMSecsSinceEpoch() - first, 1));
        for (const RateSample& sample : history) {
            const double x = double(sample.date.toMSecsSinceEpoch() - first) / span;
            plot.down.append({x, megabits(sample.down)});
            plot.up.append({x, megabits(sample.up)});
            top = std::max({top, plot.down.last().y(), plot.up.last().y()});
        }
    }
    plot.marks = marks(top, rateStep, &rateLabel);
    return plot;
}

DayPlot dayPlot(const QList<DayTraffic>& days)
{
    DayPlot plot;
    double top = 0;
    for (const DayTraffic& day : days) {
        plot.days << weekday(day.date.date());
        plot.down << gigabytes(day.rx);
        plot.up << gigabytes(day.tx);
        top = std::max(top, plot.down.last() + plot.up.last());
    }
    plot.marks = marks(top, volumeStep, &volumeLabel);
    return plot;
}

std::pair<double, double> sum(const QList<DayTraffic>& days)
{
    std::pair<double, double> total{0, 0};
    for (const DayTraffic& day : days) {
        total.first += day.rx;
        total.second += day.tx;
    }
    return total;
}

QString weekday(QDate date)
{
    return QLocale(QLocale::German).dayName(date.dayOfWeek(), QLocale::NarrowFormat);
}

std::optional<QString> trackingNote(const std::optional<QString>& since)
{
    if (!since)
        return std::nullopt;
    return u"Erfasst seit "_s + *since;
}

} // namespace TrafficRules

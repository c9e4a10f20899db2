#pragma once

#include <QList>
#include <algorithm>
#include <ctime>

// CPU time of the calling thread in milliseconds: other threads and processes do not count, and
// neither does waiting for the router.
inline double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The value below which the fraction `q` (0 to 1) of the samples lies; 0.5 gives the median.
inline double percentile(QList<double> values, double q)
{
    std::ranges::sort(values);
    return values[qsizetype(q * double(values.size() - 1))];
}

inline double median(const QList<double>& values)
{
    return percentile(values, 0.5);
}

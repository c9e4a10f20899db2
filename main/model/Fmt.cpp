#include "model/Fmt.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace Fmt {

QString rate(double bitsPerSecond)
{
    if (bitsPerSecond >= 1'000'000)
        return QString::asprintf("%.1f Mbit/s", bitsPerSecond / 1'000'000);
    if (bitsPerSecond >= 1'000)
        return QString::asprintf("%.0f kbit/s", bitsPerSecond / 1'000);
    return QString::asprintf("%.0f bit/s", bitsPerSecond);
}

QString shortRate(double bitsPerSecond)
{
    if (bitsPerSecond >= 1'000'000)
        return QString::asprintf("%.0fM", bitsPerSecond / 1'000'000);
    return QString::asprintf("%.0fk", bitsPerSecond / 1'000);
}

QString bytes(double count)
{
    // Converting a value outside qint64 is undefined; clamp it (symmetrically, so the
    // formatter's magnitude never overflows) and read a value that is no number as 0.
    constexpr qint64 limit = std::numeric_limits<qint64>::max();
    qint64 whole = 0;
    if (count >= double(limit))
        whole = limit;
    else if (count <= -double(limit))
        whole = -limit;
    else if (!std::isnan(count))
        whole = qint64(count);
    // Digits by magnitude, as the usual byte-count texts show them: "850 kB", "12.3 MB", "1.23 GB".
    const qint64 magnitude = whole < 0 ? -whole : whole;
    const int precision = magnitude < 1'000'000 ? 0 : magnitude < 1'000'000'000 ? 1 : 2;
    return QLocale().formattedDataSize(whole, precision, QLocale::DataSizeSIFormat);
}

QString duration(qint64 seconds)
{
    constexpr qint64 day = 86'400;
    constexpr qint64 hour = 3'600;
    if (seconds >= day)
        return QStringLiteral("%1 T %2 Std").arg(seconds / day).arg(seconds % day / hour);
    const qint64 minutes = seconds % hour / 60;
    if (seconds % day < hour)
        return QStringLiteral("%1 Min").arg(minutes);
    return QStringLiteral("%1 Std %2 Min").arg(seconds % day / hour).arg(minutes);
}

} // namespace Fmt

#include "model/Fmt.h"

#include <QLocale>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace Fmt {

QString fixed(double value, int decimals)
{
    Q_ASSERT(decimals >= 0);
    // Room for the largest double written out in full: sign, 309 digits, point, decimals.
    std::string text(std::numeric_limits<double>::max_exponent10 + 4 + decimals, '\0');
    const auto end =
        std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    Q_ASSERT(end.ec == std::errc());
    return QString::fromLatin1(text.data(), end.ptr - text.data());
}

QString rate(double bitsPerSecond)
{
    if (bitsPerSecond >= 1'000'000)
        return fixed(bitsPerSecond / 1'000'000, 1) + u" Mbit/s"_s;
    if (bitsPerSecond >= 1'000)
        return fixed(bitsPerSecond / 1'000, 0) + u" kbit/s"_s;
    return fixed(bitsPerSecond, 0) + u" bit/s"_s;
}

QString shortRate(double bitsPerSecond)
{
    if (bitsPerSecond >= 1'000'000)
        return fixed(bitsPerSecond / 1'000'000, 0) + u'M';
    return fixed(bitsPerSecond / 1'000, 0) + u'k';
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

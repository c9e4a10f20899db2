#pragma once

#include <QString>
#include <QtGlobal>

// Short texts for numbers, rates, byte volumes and durations. Numbers and rates are locale-free
// ("." as decimal point); byte volumes follow the user's locale. Pure, callable on any thread.
namespace Fmt {

// `value` with `decimals` (>= 0) digits after the point, exactly as printf's "%.*f" writes it in
// the "C" locale: an exact tie rounds to even ("1.2" for 1.25), unlike QString::asprintf.
QString fixed(double value, int decimals);

// "12.3 Mbit/s", "850 kbit/s", "999 bit/s".
QString rate(double bitsPerSecond);
// The compact form after the menu-bar arrows: "25M", "850k".
QString shortRate(double bitsPerSecond);
// Decimal units (1 kB = 1,000 bytes) in the user's locale; any fraction is dropped.
QString bytes(double count);
// "2 T 5 Std", "3 Std 12 Min", "12 Min"; seconds are never shown.
QString duration(qint64 seconds);

} // namespace Fmt

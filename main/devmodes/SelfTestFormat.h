#pragma once

#include <QString>
#include <QStringList>

class TR064Error;
struct SmartDevice;
struct WLANInfo;

// How the self-test writes its values: one line per check, "name: value".
namespace SelfTestFormat {
// The value cleaned as router text is for one line (RouterText::oneLine).
QString line(const QString& name, const QString& value);
// Double-quoted and escaped like a string literal in source code: \" \' \\ \0 \n \r \t, other
// control characters as \u{hex}.
QString quoted(const QString& text);
// "[" + quoted elements joined by ", " + "]".
QString list(const QStringList& elements);
// Shortest round-trip form that always shows a decimal: 21.5, 100.0, 0.0.
QString decimal(double value);
QString failure(const TR064Error& error);
// id:band:an|aus
QString wlan(const WLANInfo& wlan);
// product|sw=state|hkr=target, "-" for what the device lacks.
QString smartDevice(const SmartDevice& device);
} // namespace SelfTestFormat

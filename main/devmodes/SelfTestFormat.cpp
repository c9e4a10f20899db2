/*
 * Turns self-test values into single text lines. Strings are quoted like source literals, and
 * lists are built from those quoted strings. Doubles get a plain or exponent form that always
 * shows a decimal point or an exponent. Errors, WLANs and smart devices get short summaries.
 * line() passes every value through RouterText::oneLine before it adds the newline, so each check
 * stays on one line.
 */
#include "devmodes/SelfTestFormat.h"

#include "model/Records.h"
#include "model/RouterText.h"
#include "router/TR064Error.h"

#include <array>
#include <charconv>
#include <cmath>

namespace SelfTestFormat {

QString line(const QString& name, const QString& value)
{
    // Values carry router text: one line each, and no override can turn a value around.
    return name + QStringLiteral(": ") + RouterText::oneLine(value) + u'\n';
}

QString quoted(const QString& text)
{
    QString out;
    // Room for the text and its two quotes; escapes can still grow the string beyond this.
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\'':
            out += QStringLiteral("\\'");
            break;
        case u'\0':
            out += QStringLiteral("\\0");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.category() == QChar::Other_Control)
                out += QStringLiteral("\\u{%1}").arg(c.unicode(), 0, 16);
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QString list(const QStringList& elements)
{
    QStringList parts;
    parts.reserve(elements.size());
    for (const QString& element : elements)
        parts << quoted(element);
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}

QString decimal(double value)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("nan")
               : value < 0       ? QStringLiteral("-inf")
                                 : QStringLiteral("inf");
    // Plain digits for everyday magnitudes, an exponent for the very small and very large.
    const double magnitude = std::fabs(value);
    // 0x1p53 is 2^53 = 9007199254740992, the bound below which doubles hold every integer. So 21.5
    // and 0 print plainly, while 1e-5 and 1e20 get an exponent. Without a precision, to_chars
    // writes the shortest form that reads back to the same double.
    const bool plain = magnitude == 0 || (magnitude >= 1e-4 && magnitude < 0x1p53);
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      plain ? std::chars_format::fixed : std::chars_format::scientific);
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    // Fixed output of a whole number has no point, so 100 becomes "100" and then "100.0".
    // Scientific output such as "1e-05" already holds an 'e' and stays as it is.
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

QString failure(const TR064Error& error)
{
    return QStringLiteral("FEHLER ") + error.describe();
}

QString wlan(const WLANInfo& wlan)
{
    // The id in decimal and the band as the router gave it. The enabled flag is shown as "an" or
    // "aus".
    return QString::number(wlan.id) + u':' + wlan.band + u':' +
           (wlan.enabled ? QStringLiteral("an") : QStringLiteral("aus"));
}

QString smartDevice(const SmartDevice& device)
{
    // Missing values print "-". A set target goes through decimal(), so 20 reads "20.0" and 21.5
    // reads "21.5".
    return device.product + QStringLiteral("|sw=") + device.switchState.value_or(QStringLiteral("-")) +
           QStringLiteral("|hkr=") + (device.hkrSet ? decimal(*device.hkrSet) : QStringLiteral("-"));
}

} // namespace SelfTestFormat

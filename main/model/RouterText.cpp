#include "model/RouterText.h"

namespace RouterText {

namespace {

bool breaksTheLine(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\t' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// LRE, RLE, PDF, LRO, RLO and LRI, RLI, FSI, PDI: they would reach beyond the text or reverse it.
bool isDirectionControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool isRightToLeft(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
        return true;
    default:
        return false;
    }
}

} // namespace

QString oneLine(QStringView text)
{
    QString line;
    line.reserve(text.size() + 2);
    bool rightToLeft = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (breaksTheLine(c)) {
            line += u' ';
        } else if (QChar::category(c) == QChar::Other_Control || isDirectionControl(c)) {
            continue;
        } else {
            rightToLeft = rightToLeft || isRightToLeft(c);
            line += QChar::fromUcs4(c);
        }
    }
    if (rightToLeft)
        line = QChar(0x2068) + line + QChar(0x2069);
    return line;
}

} // namespace RouterText

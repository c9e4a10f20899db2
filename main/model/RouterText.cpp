#include "model/RouterText.h"

#include <QTextBoundaryFinder>
#include <utility>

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

// The text cleaned, and whether it holds a right-to-left part.
std::pair<QString, bool> cleaned(QStringView text)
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
    return {line, rightToLeft};
}

QString isolatedIf(bool rightToLeft, const QString& line)
{
    return rightToLeft ? QChar(0x2068) + line + QChar(0x2069) : line;
}

} // namespace

QString oneLine(QStringView text)
{
    const auto [line, rightToLeft] = cleaned(text);
    return isolatedIf(rightToLeft, line);
}

QString inNotice(QStringView text)
{
    auto [line, rightToLeft] = cleaned(text);
    // Cut between characters as a reader counts them, so no accent or emoji is split.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, line);
    qsizetype kept = 0; // the end of the characters kept before "…"
    for (qsizetype count = 1; characters.toNextBoundary() >= 0; ++count) {
        if (count == noticeLength - 1)
            kept = characters.position();
        if (count > noticeLength) {
            while (kept > 0 && line[kept - 1].isSpace())
                --kept;
            line = line.first(kept) + u'…';
            break;
        }
    }
    return isolatedIf(rightToLeft, line);
}

} // namespace RouterText

#include "router/XMLRepair.h"

#include <array>
#include <optional>

namespace {

enum class Encoding { Utf8, OtherAsciiBased, Wide };

bool startsWithIgnoringCase(QByteArrayView text, QByteArrayView start)
{
    return text.size() >= start.size() && text.first(start.size()).compare(start, Qt::CaseInsensitive) == 0;
}

// The encoding the XML reader will decode with: a byte-order mark or zero bytes mean UTF-16 or
// UTF-32, else the declaration's encoding, else UTF-8.
Encoding encodingOf(QByteArrayView xml)
{
    if (xml.startsWith("\xFE\xFF") || xml.startsWith("\xFF\xFE") ||
        xml.first(qMin(xml.size(), 2)).contains('\0'))
        return Encoding::Wide;
    if (xml.startsWith("\xEF\xBB\xBF"))
        xml = xml.sliced(3);
    if (!xml.startsWith("<?xml"))
        return Encoding::Utf8;
    const qsizetype declarationEnd = xml.indexOf("?>");
    QByteArrayView declaration = declarationEnd < 0 ? xml : xml.first(declarationEnd);
    const QByteArrayView attributeName = "encoding";
    const qsizetype attribute = declaration.indexOf(attributeName);
    if (attribute < 0)
        return Encoding::Utf8;
    declaration = declaration.sliced(attribute + attributeName.size()).trimmed();
    if (!declaration.startsWith('='))
        return Encoding::Utf8;
    declaration = declaration.sliced(1).trimmed();
    if (declaration.isEmpty() || (declaration.front() != '"' && declaration.front() != '\''))
        return Encoding::Utf8;
    const qsizetype end = declaration.indexOf(declaration.front(), 1);
    const QByteArrayView name = declaration.sliced(1, (end < 0 ? declaration.size() : end) - 1);
    if (name.compare("UTF-8", Qt::CaseInsensitive) == 0 || name.compare("UTF8", Qt::CaseInsensitive) == 0)
        return Encoding::Utf8;
    if (startsWithIgnoringCase(name, "UTF-16") || startsWithIgnoringCase(name, "UTF-32") ||
        startsWithIgnoringCase(name, "UCS"))
        return Encoding::Wide;
    return Encoding::OtherAsciiBased;
}

constexpr bool isXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// One UTF-8 sequence at `at`: its length and character when well-formed, else the length of
// its longest well-formed start (at least 1), which stands for one U+FFFD.
struct Sequence
{
    qsizetype length;
    std::optional<char32_t> character;
};

Sequence sequenceAt(QByteArrayView bytes, qsizetype at)
{
    const auto lead = uchar(bytes[at]);
    int more = 0;
    char32_t c = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        more = 1;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        more = 2;
        c = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        more = 3;
        c = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing beyond U+10FFFF
    } else {
        return {1, std::nullopt};
    }
    qsizetype length = 1;
    for (; more > 0; --more, ++length) {
        if (at + length >= bytes.size())
            return {length, std::nullopt};
        const auto next = uchar(bytes[at + length]);
        if (next < low || next > high)
            return {length, std::nullopt};
        c = (c << 6) | (next & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {length, c};
}

// The length of a character reference ("&#27;", "&#x1B;") at `at` that names a character XML
// does not admit, else 0. A malformed reference is left to the reader.
qsizetype badReferenceAt(QByteArrayView bytes, qsizetype at)
{
    qsizetype i = at + 1;
    if (i >= bytes.size() || bytes[i] != '#')
        return 0;
    ++i;
    const bool hex = i < bytes.size() && bytes[i] == 'x';
    if (hex)
        ++i;
    const qsizetype digits = i;
    char32_t value = 0;
    for (; i < bytes.size(); ++i) {
        const char d = bytes[i];
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            break;
        // Anything beyond the last character stays beyond it.
        value = qMin<char32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    if (i == digits || i >= bytes.size() || bytes[i] != ';')
        return 0;
    return isXmlCharacter(value) ? 0 : i + 1 - at;
}

// Control characters XML does not admit, the start of a reference, and every byte beyond ASCII.
constexpr std::array<bool, 256> needsALook = [] {
    std::array<bool, 256> look{};
    for (int byte = 0; byte < 256; ++byte)
        look[byte] = byte >= 0x80 || byte == '&' || (byte < 0x20 && !isXmlCharacter(char32_t(byte)));
    return look;
}();

} // namespace

QByteArray XMLRepair::repaired(QByteArrayView xml)
{
    const Encoding encoding = encodingOf(xml);
    if (encoding == Encoding::Wide)
        return QByteArray::fromRawData(xml.data(), xml.size());
    QByteArray out;
    bool repairing = false;
    qsizetype copied = 0; // xml before this is in `out`
    const auto replace = [&](qsizetype at, qsizetype length, QByteArrayView by) {
        if (!repairing)
            out.reserve(xml.size());
        repairing = true;
        out.append(xml.sliced(copied, at - copied)).append(by);
        copied = at + length;
    };
    // Where a tag is open is only looked up at a bad byte, reading on from the last one.
    qsizetype tagsRead = 0;
    bool inTag = false;
    const auto insideTag = [&](qsizetype at) {
        for (; tagsRead < at; ++tagsRead) {
            if (xml[tagsRead] == '<' || xml[tagsRead] == '>')
                inTag = xml[tagsRead] == '<';
        }
        return inTag;
    };
    for (qsizetype i = 0; i < xml.size();) {
        const auto byte = uchar(xml[i]);
        if (!needsALook[byte]) {
            ++i;
        } else if (byte == '&') {
            const qsizetype length = badReferenceAt(xml, i);
            if (length > 0)
                replace(i, length, {});
            i += qMax<qsizetype>(length, 1);
        } else if (byte < 0x80) {
            replace(i, 1, {});
            ++i;
        } else if (encoding != Encoding::Utf8) {
            ++i;
        } else {
            const Sequence sequence = sequenceAt(xml, i);
            if (!sequence.character)
                replace(i, sequence.length, insideTag(i) ? "" : "\xEF\xBF\xBD");
            else if (!isXmlCharacter(*sequence.character))
                replace(i, sequence.length, {});
            i += sequence.length;
        }
    }
    if (!repairing)
        return QByteArray::fromRawData(xml.data(), xml.size());
    return out.append(xml.sliced(copied));
}

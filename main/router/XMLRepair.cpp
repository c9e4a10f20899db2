#include "router/XMLRepair.h"

#include <QVarLengthArray>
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

// Characters that can stand between "&" and ";" of a reference: "#", "x" and the digits of a
// character reference, the ASCII characters of an entity's name.
constexpr std::array<bool, 128> inReference = [] {
    std::array<bool, 128> in{};
    for (int byte = 0; byte < 128; ++byte)
        in[byte] = (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'z') ||
                   (byte >= 'A' && byte <= 'Z') || byte == '#' || byte == '_' || byte == '-' || byte == '.' ||
                   byte == ':';
    return in;
}();

// Whether the text between "&" and ";" is a character reference ("#27", "#x1B") to a character XML
// does not admit. A malformed reference is left to the reader.
bool namesRefusedCharacter(QByteArrayView reference)
{
    if (!reference.startsWith('#'))
        return false;
    reference = reference.sliced(1);
    const bool hex = reference.startsWith('x');
    if (hex)
        reference = reference.sliced(1);
    if (reference.isEmpty())
        return false;
    char32_t value = 0;
    for (const char d : reference) {
        int digit = -1;
        if (d >= '0' && d <= '9')
            digit = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            digit = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            digit = d - 'A' + 10;
        if (digit < 0)
            return false;
        // Anything beyond the last character stays beyond it.
        value = qMin<char32_t>(value * (hex ? 16 : 10) + digit, 0x110000);
    }
    return !isXmlCharacter(value);
}

// Control characters XML does not admit, the start of a reference, and every byte beyond ASCII.
constexpr std::array<bool, 256> needsALook = [] {
    std::array<bool, 256> look{};
    for (int byte = 0; byte < 256; ++byte)
        look[byte] = byte >= 0x80 || byte == '&' || (byte < 0x20 && !isXmlCharacter(char32_t(byte)));
    return look;
}();

// One pass over a document, copying it only from the first repair on.
class Repair
{
public:
    Repair(QByteArrayView xml, Encoding encoding) : m_xml(xml), m_encoding(encoding) {}

    QByteArray run()
    {
        for (qsizetype i = 0; i < m_xml.size();) {
            if (m_openReferences.isEmpty()) {
                while (i < m_xml.size() && !needsALook[uchar(m_xml[i])])
                    ++i;
                if (i == m_xml.size())
                    break;
            }
            i += look(i);
        }
        if (!m_repairing)
            return QByteArray::fromRawData(m_xml.data(), m_xml.size());
        return m_out.append(m_xml.sliced(m_copied));
    }

    bool changed() const { return m_repairing; }

private:
    // Handles the byte at `at`; returns how many bytes it took.
    qsizetype look(qsizetype at)
    {
        const auto byte = uchar(m_xml[at]);
        if (byte == '&') {
            m_openReferences.append(outputAt(at));
        } else if (byte == ';' && !m_openReferences.isEmpty()) {
            closeReference(at);
        } else if (byte < 0x80 && !isXmlCharacter(byte)) {
            replace(at, 1, {});
        } else if (byte < 0x80) {
            if (!inReference[byte])
                m_openReferences.clear();
        } else if (m_encoding != Encoding::Utf8) {
            m_openReferences.clear();
        } else {
            const Sequence sequence = sequenceAt(m_xml, at);
            // Markup takes no U+FFFD: in a tag or a reference the bad bytes go.
            if (!sequence.character)
                replace(at, sequence.length,
                        m_openReferences.isEmpty() && !insideTag(at) ? "\xEF\xBF\xBD" : "");
            else if (!isXmlCharacter(*sequence.character))
                replace(at, sequence.length, {});
            else
                m_openReferences.clear();
            return sequence.length;
        }
        return 1;
    }

    // The ";" at `at` ends the reference last opened. Judged as the reader will see it, after the
    // bytes that go are gone: one that names a character XML does not admit goes as a whole, and
    // the reference opened before it, if any, reads on as if it had never been there.
    void closeReference(qsizetype at)
    {
        const qsizetype start = m_openReferences.back();
        m_openReferences.removeLast();
        if (namesRefusedCharacter(output(start + 1, at))) {
            cut(start, at + 1);
            return;
        }
        m_openReferences.clear();
    }

    // Where the byte at `at` lands in the output.
    qsizetype outputAt(qsizetype at) const { return m_repairing ? m_out.size() + at - m_copied : at; }

    // The output from position `from` up to where the byte at `at` lands.
    QByteArrayView output(qsizetype from, qsizetype at)
    {
        if (!m_repairing)
            return m_xml.sliced(from, at - from);
        m_out.append(m_xml.sliced(m_copied, at - m_copied));
        m_copied = at;
        return QByteArrayView(m_out).sliced(from);
    }

    void replace(qsizetype at, qsizetype length, QByteArrayView by)
    {
        startRepairing();
        m_out.append(m_xml.sliced(m_copied, at - m_copied)).append(by);
        m_copied = at + length;
    }

    // Drops the output from position `from` on, and the input up to `end`.
    void cut(qsizetype from, qsizetype end)
    {
        startRepairing();
        m_out.append(m_xml.sliced(m_copied, end - m_copied));
        m_out.truncate(from);
        m_copied = end;
    }

    void startRepairing()
    {
        if (!m_repairing)
            m_out.reserve(m_xml.size());
        m_repairing = true;
    }

    // Where a tag is open is only looked up at a bad byte, reading on from the last one.
    bool insideTag(qsizetype at)
    {
        for (; m_tagsRead < at; ++m_tagsRead) {
            if (m_xml[m_tagsRead] == '<' || m_xml[m_tagsRead] == '>')
                m_inTag = m_xml[m_tagsRead] == '<';
        }
        return m_inTag;
    }

    QByteArrayView m_xml;
    Encoding m_encoding;
    QByteArray m_out;
    bool m_repairing = false;
    qsizetype m_copied = 0; // input before this is in m_out
    qsizetype m_tagsRead = 0;
    bool m_inTag = false;
    // Output positions of the "&" of references not yet ended, the last opened last: a reference
    // that goes lets the one before it read on.
    QVarLengthArray<qsizetype, 4> m_openReferences;
};

} // namespace

QByteArray XMLRepair::repaired(QByteArrayView xml)
{
    const Encoding declared = encodingOf(xml);
    if (declared == Encoding::Wide)
        return QByteArray::fromRawData(xml.data(), xml.size());
    Repair first(xml, declared);
    QByteArray once = first.run();
    if (!first.changed())
        return once;
    // What went may have changed the encoding the declaration names, and the reader goes by that.
    const Encoding read = encodingOf(once);
    if (read == declared || read == Encoding::Wide)
        return once;
    Repair second(once, read);
    QByteArray twice = second.run();
    return second.changed() ? twice : once;
}

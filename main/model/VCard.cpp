#include "model/VCard.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <optional>

namespace VCard {

namespace {

constexpr qsizetype maxTextBytes = 64 * 1024;

// One unfolded content line and the bytes of the file it came from.
struct Line
{
    QByteArray text;
    qsizetype offset = 0;
    qsizetype end = 0; // just past the line feed of its last physical line
};

struct Property
{
    QByteArray name; // upper case, without group
    QList<QByteArray> params;
    QByteArray value;
};

// name *(";" param) ":" value, where quoted parameter values may hold ";" and ":".
std::optional<Property> property(const QByteArray& line)
{
    QList<qsizetype> separators;
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            separators.append(i);
        else if (!quoted && c == ':')
            colon = i;
    }
    if (colon < 0)
        return std::nullopt;
    separators.append(colon);
    Property p;
    const QByteArray name = line.left(separators.first()).trimmed();
    p.name = name.mid(name.lastIndexOf('.') + 1).toUpper();
    for (qsizetype i = 0; i + 1 < separators.size(); ++i) {
        const qsizetype from = separators[i] + 1;
        p.params.append(line.mid(from, separators[i + 1] - from).toUpper().replace("\"", ""));
    }
    p.value = line.mid(colon + 1);
    return p;
}

bool hasParam(const Property& p, std::initializer_list<QByteArrayView> forms)
{
    for (const QByteArray& param : p.params) {
        for (const QByteArrayView form : forms) {
            if (param == form)
                return true;
        }
    }
    return false;
}

// The value of the parameter `name` ("CHARSET" gives "UTF-8" for CHARSET=UTF-8), or nothing.
QByteArray paramValue(const Property& p, QByteArrayView name)
{
    for (const QByteArray& param : p.params) {
        if (param.size() > name.size() && param.startsWith(name) && param[name.size()] == '=')
            return param.mid(name.size() + 1);
    }
    return {};
}

// vCard 2.1 names the encoding with or without "ENCODING=".
bool isQuotedPrintable(const Property& p)
{
    return hasParam(p, {"ENCODING=QUOTED-PRINTABLE", "QUOTED-PRINTABLE"});
}

// The value of a hexadecimal digit, or -1.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "=XX" is a byte; an "=" that starts no such pair stays as it is.
QByteArray quotedPrintable(const QByteArray& value)
{
    QByteArray bytes;
    bytes.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const bool escape = value[i] == '=' && i + 2 < value.size();
        const int high = escape ? hexDigit(value[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(value[i + 2]) : -1;
        if (low >= 0) {
            bytes.append(char(high * 16 + low));
            i += 2;
        } else {
            bytes.append(value[i]);
        }
    }
    return bytes;
}

// Whether a content line's value is quoted-printable, known once its name and parameters have
// ended. Fed the growing line after each physical line, it reads every byte once, so a value
// continued over many lines costs no more than one of the same length.
class Encoding
{
public:
    void restart()
    {
        m_scanned = 0;
        m_quoted = false;
        m_known = false;
        m_quotedPrintable = false;
    }

    bool quotedPrintable(const QByteArray& line)
    {
        for (; !m_known && m_scanned < line.size(); ++m_scanned) {
            const char c = line[m_scanned];
            if (c == '"') {
                m_quoted = !m_quoted;
            } else if (c == ':' && !m_quoted) {
                const std::optional<Property> p = property(line.left(m_scanned + 1));
                m_known = true;
                m_quotedPrintable = p && isQuotedPrintable(*p);
            }
        }
        return m_quotedPrintable;
    }

private:
    qsizetype m_scanned = 0;
    bool m_quoted = false;
    bool m_known = false; // the name and parameters have ended
    bool m_quotedPrintable = false;
};

QList<Line> unfold(const QByteArray& file, const std::stop_token& stop)
{
    QList<Line> lines;
    Encoding encoding;
    bool softBroken = false;
    qsizetype pos = 0;
    while (pos < file.size()) {
        if (stop.stop_requested())
            return {};
        const qsizetype feed = file.indexOf('\n', pos);
        const qsizetype stop = feed < 0 ? file.size() : feed;
        const qsizetype next = feed < 0 ? file.size() : feed + 1;
        QByteArrayView physical(file.constData() + pos, stop - pos);
        if (physical.endsWith('\r'))
            physical.chop(1);
        const bool folded = !physical.isEmpty() && (physical.front() == ' ' || physical.front() == '\t');
        if (softBroken) {
            lines.last().text.chop(1); // the "=" of the soft line break
            lines.last().text += physical;
            lines.last().end = next;
        } else if (folded && !lines.isEmpty()) {
            lines.last().text += physical.sliced(1);
            lines.last().end = next;
        } else {
            lines.append({physical.toByteArray(), pos, next});
            encoding.restart();
        }
        // A quoted-printable value (vCard 2.1) that ends in "=" goes on in the next physical line.
        softBroken = lines.last().text.endsWith('=') && encoding.quotedPrintable(lines.last().text);
        pos = next;
    }
    return lines;
}

bool startsWithNoCase(const QByteArray& text, QByteArrayView prefix)
{
    return text.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0;
}

bool isEmbeddedPhoto(const Property& p)
{
    return startsWithNoCase(p.value, "data:") || hasParam(p, {"ENCODING=B", "ENCODING=BASE64", "BASE64"});
}

QByteArray photoBytes(const Property& p)
{
    if (startsWithNoCase(p.value, "data:")) {
        const qsizetype comma = p.value.indexOf(',');
        if (comma < 0)
            return {};
        const QByteArray data = p.value.mid(comma + 1);
        if (p.value.left(comma).toLower().endsWith(";base64"))
            return QByteArray::fromBase64(data);
        return QByteArray::fromPercentEncoding(data);
    }
    return QByteArray::fromBase64(p.value);
}

// Text up to the first unescaped `stop` character, with vCard escapes resolved.
QString unescaped(const QString& text, QChar stop = QChar())
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\\' && i + 1 < text.size()) {
            const QChar next = text[++i];
            out.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
        } else if (!stop.isNull() && c == stop) {
            break;
        } else {
            out.append(c);
        }
    }
    return out.trimmed();
}

QString telNumber(const Property& p, const QString& value)
{
    if (!startsWithNoCase(p.value, "tel:"))
        return value;
    return value.mid(4).section(u';', 0, 0);
}

} // namespace

QList<Card> parse(const QByteArray& file, Photos photos, const std::stop_token& stop)
{
    // A value's text: quoted-printable decoded, in its own character set when it names one.
    const auto text = [](const Property& p) {
        // Far beyond any real name or number; a crafted card's huge value costs no time.
        const QByteArray value = p.value.left(maxTextBytes);
        const QByteArray bytes = isQuotedPrintable(p) ? quotedPrintable(value) : value;
        if (const QByteArray charset = paramValue(p, "CHARSET"); !charset.isEmpty()) {
            QStringDecoder decoder(charset.constData());
            if (decoder.isValid()) {
                QString decoded = decoder(bytes);
                if (!decoder.hasError())
                    return decoded;
            }
        }
        return QByteArrayView(bytes).isValidUtf8() ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    QList<Card> cards;
    std::optional<Card> card;
    bool unreadable = false; // the open card holds a line that is no property
    QString fullName;
    QString organisation;
    for (const Line& line : unfold(file, stop)) {
        if (stop.stop_requested())
            return {};
        const QByteArray trimmed = line.text.trimmed();
        // A card still open here never ended and is dropped.
        if (trimmed.compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0) {
            card = Card{.offset = line.offset};
            unreadable = false;
            fullName.clear();
            organisation.clear();
            continue;
        }
        // Lines between cards, an END without BEGIN.
        if (!card)
            continue;
        if (trimmed.compare("END:VCARD", Qt::CaseInsensitive) == 0) {
            card->name = fullName.isEmpty() ? organisation : fullName;
            card->length = line.end - card->offset;
            if (!unreadable)
                cards.append(*card);
            card.reset();
            continue;
        }
        if (trimmed.isEmpty() || unreadable)
            continue;
        const std::optional<Property> p = property(line.text);
        if (!p) {
            unreadable = true;
            continue;
        }
        if (p->name == "FN" && fullName.isEmpty()) {
            fullName = unescaped(text(*p));
        } else if (p->name == "ORG" && organisation.isEmpty()) {
            organisation = unescaped(text(*p), u';');
        } else if (p->name == "TEL") {
            card->numbers.append(telNumber(*p, text(*p)));
        } else if (p->name == "PHOTO" && !card->hasPhoto && isEmbeddedPhoto(*p)) {
            card->hasPhoto = true;
            if (photos == Photos::Decode)
                card->photo = photoBytes(*p);
        }
    }
    return cards;
}

} // namespace VCard

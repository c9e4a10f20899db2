#include "model/VCard.h"

#include <QByteArrayView>

namespace VCard {

namespace {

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

QList<Line> unfold(const QByteArray& file)
{
    QList<Line> lines;
    qsizetype pos = 0;
    while (pos < file.size()) {
        const qsizetype feed = file.indexOf('\n', pos);
        const qsizetype stop = feed < 0 ? file.size() : feed;
        const qsizetype next = feed < 0 ? file.size() : feed + 1;
        QByteArrayView physical(file.constData() + pos, stop - pos);
        if (physical.endsWith('\r'))
            physical.chop(1);
        const bool continued = !physical.isEmpty() && (physical.front() == ' ' || physical.front() == '\t');
        if (continued && !lines.isEmpty()) {
            lines.last().text += physical.sliced(1);
            lines.last().end = next;
        } else {
            lines.append({physical.toByteArray(), pos, next});
        }
        pos = next;
    }
    return lines;
}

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

std::optional<QList<Card>> parse(const QByteArray& file, Photos photos)
{
    const bool utf8 = QByteArrayView(file).isValidUtf8();
    const auto text = [utf8](const QByteArray& bytes) {
        return utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
    };
    QList<Card> cards;
    std::optional<Card> card;
    QString fullName;
    QString organisation;
    for (const Line& line : unfold(file)) {
        const QByteArray trimmed = line.text.trimmed();
        const bool begins = trimmed.compare("BEGIN:VCARD", Qt::CaseInsensitive) == 0;
        if (!card) {
            if (trimmed.isEmpty())
                continue;
            if (!begins)
                return std::nullopt;
            card = Card{.offset = line.offset};
            fullName.clear();
            organisation.clear();
            continue;
        }
        if (begins)
            return std::nullopt;
        if (trimmed.compare("END:VCARD", Qt::CaseInsensitive) == 0) {
            card->name = fullName.isEmpty() ? organisation : fullName;
            card->length = line.end - card->offset;
            cards.append(*card);
            card.reset();
            continue;
        }
        if (trimmed.isEmpty())
            continue;
        const std::optional<Property> p = property(line.text);
        if (!p)
            return std::nullopt;
        if (p->name == "FN" && fullName.isEmpty()) {
            fullName = unescaped(text(p->value));
        } else if (p->name == "ORG" && organisation.isEmpty()) {
            organisation = unescaped(text(p->value), u';');
        } else if (p->name == "TEL") {
            card->numbers.append(telNumber(*p, text(p->value)));
        } else if (p->name == "PHOTO" && !card->hasPhoto && isEmbeddedPhoto(*p)) {
            card->hasPhoto = true;
            if (photos == Photos::Decode)
                card->photo = photoBytes(*p);
        }
    }
    if (card)
        return std::nullopt;
    return cards;
}

} // namespace VCard

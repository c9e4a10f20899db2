/*
 * Reduces written phone numbers to comparable and dialable forms: international keeps number
 * characters and "+", national folds the German country code into a leading 0, and normalize
 * chains the two.
 */
#include "model/PhoneNumber.h"

#include <QList>

namespace PhoneNumber {

QString international(const QString& number)
{
    QString kept;
    // One extra character, because a leading "+" grows into "00".
    kept.reserve(number.size() + 1);
    for (const char32_t c : number.toUcs4()) {
        // QChar::isNumber accepts numeric characters of every script, not only ASCII digits.
        if (c == U'+' || QChar::isNumber(c))
            kept.append(QChar::fromUcs4(c));
    }
    // Only a leading "+" is rewritten: "+49 (30) 1234" gives "+49301234", then "0049301234".
    if (kept.startsWith(u'+'))
        kept.replace(0, 1, u"00"_qs);
    return kept;
}

QString national(const QString& international)
{
    if (international.startsWith(u"0049"))
        return u'0' + international.mid(4);
    return international;
}

QString normalize(const QString& number)
{
    return national(international(number));
}

QString dialable(const QString& number)
{
    // Checked before filtering: the filter would drop U+FFFD and leave a shorter but still
    // dialable number.
    if (number.contains(QChar::ReplacementCharacter))
        return {};
    QString kept;
    for (const char32_t c : number.toUcs4()) {
        if (QChar::isNumber(c) || c == U'+' || c == U'*' || c == U'#')
            kept.append(QChar::fromUcs4(c));
    }
    return kept;
}

} // namespace PhoneNumber

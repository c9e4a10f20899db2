/*
 * Builds notice text so that empty router text drops out together with the separators and words
 * that would surround it.
 */
#include "model/NoticeText.h"

#include "model/RouterText.h"

namespace NoticeText {

QString joined(std::initializer_list<QString> parts, QStringView separator)
{
    QString text;
    for (const QString& part : parts) {
        // For example, joined({"a", "", "b"}, ", ") gives "a, b".
        if (part.isEmpty())
            continue;
        // The separator goes only between two kept parts, never before the first.
        if (!text.isEmpty())
            text += separator;
        text += part;
    }
    return text;
}

QString around(QStringView before, const QString& part, QStringView after)
{
    if (part.isEmpty())
        return {};
    QString text = before.toString();
    return text.append(part).append(after);
}

QString firstShown(std::initializer_list<QStringView> texts, const QString& fallback)
{
    for (const QStringView text : texts) {
        // Each candidate is made fit before the test, so a text that becomes empty there is passed
        // over.
        QString shown = RouterText::inNotice(text);
        if (!shown.isEmpty())
            return shown;
    }
    return fallback;
}

} // namespace NoticeText

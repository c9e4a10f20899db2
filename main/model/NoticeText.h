#pragma once

#include <QString>
#include <QStringView>
#include <initializer_list>

// Pieces of a notice's text around router text (made fit with RouterText::inNotice): a part that
// is empty leaves out the words that would join it, so no notice reads "an " with nothing after.
namespace NoticeText {
// The parts that are not empty, joined by `separator`.
QString joined(std::initializer_list<QString> parts, QStringView separator);
// before + part + after, or nothing when `part` is empty.
QString around(QStringView before, const QString& part, QStringView after = {});
// The first of `texts` that is not empty once made fit for a notice, else `fallback`.
QString firstShown(std::initializer_list<QStringView> texts, const QString& fallback);
} // namespace NoticeText

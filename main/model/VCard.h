#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Reads the contacts of a vCard file (versions 3.0 and 4.0: folded lines, parameters, escaped
// text, base64 or data-URI photos) as far as a caller lookup needs them.
namespace VCard {

struct Card
{
    QString name{};        // FN, else the organisation; empty when the card has neither
    QStringList numbers{}; // TEL values as written (a "tel:" URI reduced to its number)
    bool hasPhoto = false; // an embedded photo, decoded only when asked for
    QByteArray photo{};
    qsizetype offset = 0; // where the card's BEGIN line starts in the file
    qsizetype length = 0; // through the end of its END line
};

enum class Photos { Skip, Decode };

// The cards in file order; none when the file is broken (a card that never ends, an END
// without BEGIN, a line that is no property). Files that are no valid UTF-8 are read as Latin-1.
std::optional<QList<Card>> parse(const QByteArray& file, Photos photos);

} // namespace VCard

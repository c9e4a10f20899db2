#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <stop_token>

// Reads the contacts of a vCard file (versions 2.1, 3.0 and 4.0: folded lines, parameters,
// escaped text, quoted-printable values with their character set, base64 or data-URI photos) as
// far as a caller lookup needs them.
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

// The readable cards in file order. A card that never ends or holds a line that is no property
// is left out, and so is anything between cards; the others are read all the same. Values are
// read in the CHARSET they name, else as UTF-8, or as Latin-1 where they are no valid UTF-8.
// Names and numbers are read from the first 64 KiB of their values. Reading takes time in
// proportion to the file's size; a stop request ends it at once, with no cards.
QList<Card> parse(const QByteArray& file, Photos photos, const std::stop_token& stop = {});

} // namespace VCard

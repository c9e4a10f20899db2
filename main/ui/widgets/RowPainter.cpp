/*
 * Draws the text and symbol pieces of a delegate row in colours taken from Look tones on the given
 * palette; twoLines stacks two lines, each drawn by line.
 */
#include "ui/widgets/RowPainter.h"

#include "ui/look/Symbols.h"

#include <QFontMetrics>
#include <QPainter>

namespace RowPainter {

void symbol(QPainter* painter, const QRect& frame, const QString& symbol, Look::Tone tone, int size,
            const QPalette& palette)
{
    Symbols::paint(painter, frame, symbol, size, Look::color(tone, palette));
}

void line(QPainter* painter, const QRect& room, const QString& text, const QFont& font, Look::Tone tone,
          const QPalette& palette, Qt::Alignment alignment)
{
    // Eliding measures with the same font that draws, so the cut text fits the room's width.
    const QFontMetrics metrics(font);
    painter->setFont(font);
    painter->setPen(Look::color(tone, palette));
    // Not clipped to the line: marks above capitals and descenders reach past the font's ascent
    // and descent. Elided, the text keeps to the room's width.
    painter->drawText(room, int(alignment | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip),
                      metrics.elidedText(text, Qt::ElideRight, room.width()));
}

void twoLines(QPainter* painter, const QRect& room, const QString& title, const QFont& titleFont,
              const QString& details, const QFont& detailsFont, const QPalette& palette)
{
    const int titleHeight = QFontMetrics(titleFont).height();
    const int detailsHeight = details.isEmpty() ? 0 : QFontMetrics(detailsFont).height();
    // Centres the pair as one block: in a 40-pixel room with a 17-pixel title and a 14-pixel
    // details line, top is room.y() + 4 (9 / 2); with empty details the title is centred alone, at
    // room.y() + 11.
    const int top = room.y() + (room.height() - titleHeight - detailsHeight) / 2;
    line(painter, QRect(room.x(), top, room.width(), titleHeight), title, titleFont, Look::Tone::Primary,
         palette);
    if (!details.isEmpty())
        line(painter, QRect(room.x(), top + titleHeight, room.width(), detailsHeight), details, detailsFont,
             Look::Tone::Secondary, palette);
}

} // namespace RowPainter

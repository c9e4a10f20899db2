#pragma once

#include "ui/look/Look.h"

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QPalette;

// The pieces that list delegates draw their rows from, so drawn rows look like the widget rows.
namespace RowPainter {

// `symbol` at `size`, centred in `frame`, in the tone's colour on `palette`.
void symbol(QPainter* painter, const QRect& frame, const QString& symbol, Look::Tone tone, int size,
            const QPalette& palette);
// A line in `font` and the tone's colour, left-aligned and vertically centred in `room`, ending
// in "…" where it does not fit.
void line(QPainter* painter, const QRect& room, const QString& text, const QFont& font, Look::Tone tone,
          const QPalette& palette, Qt::Alignment alignment = Qt::AlignLeft);
// A title line and, when `details` is not empty, a details line below it, the pair vertically
// centred in `room`.
void twoLines(QPainter* painter, const QRect& room, const QString& title, const QFont& titleFont,
              const QString& details, const QFont& detailsFont, const QPalette& palette);

} // namespace RowPainter

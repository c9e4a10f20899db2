/*
 * Stacks Text lines. Each line gets contents margins equal to how far its font's ink overruns the
 * ascent and the descent, and is then handed to Overhang. overhang() reports the first line's top
 * margin and the last line's bottom margin. A filter on each line recomputes its margins when its
 * font changes.
 */
#include "ui/widgets/TextColumn.h"

#include "ui/widgets/Overhang.h"
#include "ui/widgets/Text.h"

#include <QEvent>
#include <QFontMetrics>

using namespace Qt::StringLiterals;

void TextColumn::addLine(Text* line)
{
    // The margins are set before the label is laid out, so its place starts out with the ink room.
    line->setContentsMargins(inkRoom(line->font()));
    // A bolder or larger font needs more room.
    line->installEventFilter(this);
    Overhang::addWidget(this, line);
    m_lines.append(line);
}

QMargins TextColumn::overhang() const
{
    if (m_lines.isEmpty())
        return {};
    return {0, m_lines.first()->contentsMargins().top(), 0, m_lines.last()->contentsMargins().bottom()};
}

QMargins TextColumn::inkRoom(const QFont& font)
{
    const QFontMetrics metrics(font);
    // Marked capitals, stacked marks included, and letters that reach far below the line.
    const QRect ink = metrics.tightBoundingRect(u"ÅÉÊÖÜẤǺỂ ÇĄgjpqyþ"_s);
    // Ink above the baseline has a negative top. Top −14 with ascent 12 gives 2. QRect's bottom is
    // inclusive, hence the +1. Fonts whose ink stays within the line give 0.
    return {0, std::max(0, -ink.top() - metrics.ascent()), 0,
            std::max(0, ink.bottom() + 1 - metrics.descent())};
}

bool TextColumn::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        // Only addLine installs this filter, and it does so on a Text.
        auto* line = static_cast<Text*>(watched);
        line->setContentsMargins(inkRoom(line->font()));
    }
    return QVBoxLayout::eventFilter(watched, event);
}

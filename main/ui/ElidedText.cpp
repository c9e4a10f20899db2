/*
 * Draws a Text's string on one line, cut at the right with an ellipsis to fit the width, so the
 * label may shrink to zero width.
 */
#include "ui/ElidedText.h"

#include <QPainter>
#include <QStyle>

QSize ElidedText::minimumSizeHint() const
{
    return {0, Text::minimumSizeHint().height()};
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect room = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room.width());
    style()->drawItemText(&p, room, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

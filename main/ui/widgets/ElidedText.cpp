/*
 * Lets a one-line text shrink to the width of an ellipsis, and draws it cut off with "…" once its
 * room is narrower than the whole text.
 */
#include "ui/widgets/ElidedText.h"

#include <QPainter>
#include <QStyle>

QSize ElidedText::minimumSizeHint() const
{
    const QSize full = Text::minimumSizeHint();
    // A minimum no wider than "…" keeps a long text from widening its row.
    return {std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("…"))), full.height()};
}

void ElidedText::paintEvent(QPaintEvent* event)
{
    const QRect area = contentsRect();
    // Text that fits is drawn by the label itself, which also shows a selection.
    if (fontMetrics().horizontalAdvance(text()) <= area.width()) {
        Text::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

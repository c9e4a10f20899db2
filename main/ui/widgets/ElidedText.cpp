#include "ui/widgets/ElidedText.h"

#include <QPainter>
#include <QStyle>

QSize ElidedText::minimumSizeHint() const
{
    const QSize full = Text::minimumSizeHint();
    return {std::min(full.width(), fontMetrics().horizontalAdvance(QStringLiteral("…"))), full.height()};
}

void ElidedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, int(alignment()), palette(), isEnabled(), shown, foregroundRole());
}

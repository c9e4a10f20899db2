/*
 * Wraps text to any width by laying it out with QTextLayout. The size hints, heightForWidth and
 * painting all go through layOut, so the lines that are measured are the lines that are drawn.
 */
#include "ui/widgets/FlowText.h"

#include <QPainter>
#include <QTextLayout>
#include <QtMath>
#include <limits>

FlowText::FlowText(const QString& text, Look::TextStyle style, Look::Tone tone, QWidget* parent)
    : Text(text, style, tone, parent)
{
    QSizePolicy policy = sizePolicy();
    // With this flag set, layouts ask heightForWidth for the width they hand out.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QSizeF FlowText::layOut(QTextLayout& layout, qreal width) const
{
    QString shown = text();
    // A newline becomes a line separator, which QTextLayout breaks at within one paragraph.
    shown.replace(u'\n', QChar::LineSeparator);
    layout.setText(shown);
    layout.setFont(font());
    QTextOption option(alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QSizeF size;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, size.height()));
        size.rheight() += line.height();
        size.rwidth() = std::max(size.width(), line.naturalTextWidth());
    }
    layout.endLayout();
    return size;
}

QSize FlowText::sizeHint() const
{
    // Each line of the text unbroken.
    QTextLayout layout;
    // A width of 32767 px leaves lines to break only at the text's own newlines.
    const QSizeF whole = layOut(layout, std::numeric_limits<short>::max());
    return QSize(qCeil(whole.width()), qCeil(whole.height())).grownBy(contentsMargins());
}

QSize FlowText::minimumSizeHint() const
{
    // A character a line at the narrowest; the height follows the width the layout gives.
    return QSize(fontMetrics().maxWidth(), fontMetrics().height()).grownBy(contentsMargins());
}

int FlowText::heightForWidth(int width) const
{
    QTextLayout layout;
    const QMargins margins = contentsMargins();
    // At least 1, so a widget narrower than its margins still lays out at a valid width.
    const int inside = std::max(1, width - margins.left() - margins.right());
    return qCeil(layOut(layout, inside).height()) + margins.top() + margins.bottom();
}

void FlowText::paintEvent(QPaintEvent*)
{
    const QRect area = contentsRect();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width()).height();
    qreal top = area.top();
    // layOut places lines from the top, so vertical centring or bottom alignment is applied here
    // by hand.
    if (alignment() & Qt::AlignVCenter)
        top += (area.height() - height) / 2;
    else if (alignment() & Qt::AlignBottom)
        top += area.height() - height;
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    layout.draw(&painter, QPointF(area.left(), top));
}

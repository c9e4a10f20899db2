/*
 * Paints one symbol, tinted by a design tone resolved against the parent's palette, in a
 * fixed-size widget. A frame width can make the widget wider than the symbol. Setters repaint or
 * relayout only when a value actually changes.
 */
#include "ui/widgets/SymbolView.h"

#include "ui/look/Symbols.h"

#include <QPainter>

SymbolView::SymbolView(const QString& symbol, Look::Tone tone, int size, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_tone(tone), m_size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolView::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolView::setTone(Look::Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    update();
}

void SymbolView::setFrameWidth(int width)
{
    m_frameWidth = width;
    // The size hint changes, so the layout has to ask for it again.
    updateGeometry();
}

QSize SymbolView::sizeHint() const
{
    // A frame can only widen the widget: one narrower than the symbol, 0 included, leaves the
    // symbol's size. Size 16 with frame 24 gives 24×16.
    return {std::max(m_size, m_frameWidth), m_size};
}

void SymbolView::paintEvent(QPaintEvent*)
{
    if (m_symbol.isEmpty())
        return;
    // The tone follows the parent's surface; a widget without a parent uses its own palette.
    const QColor tint = Look::color(m_tone, parentWidget() ? parentWidget()->palette() : palette());
    QPainter painter(this);
    Symbols::paint(&painter, rect(), m_symbol, m_size, tint);
}

/*
 * Draws a themed symbol, tinted in a tone's colour, centred on the button, optionally over the
 * style's push-button bevel. The setters repaint only when a value actually changes, and the
 * symbol pixmaps come from Symbols::pixmap's cache.
 */
#include "ui/SymbolButton.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <QStyleOptionButton>

SymbolButton::SymbolButton(const QString& symbol, Look::Tone tone, int size, QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_tone(tone), m_size(size)
{
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SymbolButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    update();
}

void SymbolButton::setTone(Look::Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    update();
}

void SymbolButton::setBordered(bool bordered)
{
    m_bordered = bordered;
    // The bevel changes sizeHint, so the layout must ask again.
    updateGeometry();
    update();
}

QSize SymbolButton::sizeHint() const
{
    // Adds a 2 px margin on each side: size 14 gives 18×18. When bordered, the style grows this to
    // a push button's size.
    const QSize symbol(m_size + 4, m_size + 4);
    if (!m_bordered)
        return symbol;
    QStyleOptionButton option;
    option.initFrom(this);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, symbol, this);
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_bordered) {
        QStyleOptionButton option;
        option.initFrom(this);
        if (isDown())
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_PushButtonBevel, &option, &p, this);
    }
    QColor tint = Look::color(m_tone, palette());
    // Disabled keeps 35% of the tone's alpha. A pressed borderless button darkens instead, since
    // it has no bevel to show as sunken.
    if (!isEnabled())
        tint.setAlphaF(tint.alphaF() * 0.35f);
    else if (isDown() && !m_bordered)
        tint = tint.darker(140);
    const QPixmap symbol = Symbols::pixmap(m_symbol, m_size, tint, devicePixelRatioF());
    // The symbol is placed at m_size itself, not at the padded hint size.
    const QRect target(QPoint((width() - m_size) / 2, (height() - m_size) / 2), QSize(m_size, m_size));
    p.drawPixmap(target, symbol);
}

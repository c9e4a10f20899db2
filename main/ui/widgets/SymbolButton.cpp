#include "ui/widgets/SymbolButton.h"

#include "ui/look/DesignSize.h"
#include "ui/look/Symbols.h"
#include "ui/widgets/FocusRing.h"

#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

SymbolButton::SymbolButton(const QString& symbol, const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_symbol(symbol)
{
    const int symbolSize = DesignSize::scaled(iconSize().height());
    setIconSize(QSize(symbolSize, symbolSize));
    applyLook();
}

void SymbolButton::setSymbol(const QString& symbol)
{
    if (m_symbol == symbol)
        return;
    m_symbol = symbol;
    applyLook();
}

void SymbolButton::setSmall()
{
    m_small = true;
    setFont(Look::font(Look::TextStyle::Caption));
    setIconSize(QSize(DesignSize::scaled(12), DesignSize::scaled(12)));
    applyLook();
    updateGeometry();
}

void SymbolButton::setTone(Look::Tone tone)
{
    if (m_tone == tone)
        return;
    m_tone = tone;
    applyLook();
}

QSize SymbolButton::sizeHint() const
{
    if (!m_small && !isFlat())
        return QPushButton::sizeHint();
    // The style's push buttons are at least 80 wide; the small size keeps to its content, and
    // a borderless button, having no frame, hugs it, so it lines up with the rows beside it.
    const QFontMetrics metrics(font());
    const bool texted = !text().isEmpty();
    int width = texted ? metrics.horizontalAdvance(text()) : 0;
    if (!m_symbol.isEmpty())
        width += iconSize().width() + (texted ? 4 : 0);
    const int height = std::max(texted ? metrics.height() : 0, m_symbol.isEmpty() ? 0 : iconSize().height());
    // A borderless text keeps clear of the focus ring drawn along the button's edge.
    const QSize padding = isFlat() ? QSize(texted ? FocusRing::room : 0, 2) : QSize(8, 3);
    return {width + 2 * padding.width(), height + 2 * padding.height()};
}

QSize SymbolButton::minimumSizeHint() const
{
    return m_small || isFlat() ? sizeHint() : QPushButton::minimumSizeHint();
}

void SymbolButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        applyLook();
}

void SymbolButton::applyLook()
{
    if (m_tone) {
        // The tone follows the surface the button stands on, as a Text's does.
        const QPalette surface = parentWidget() ? parentWidget()->palette() : QPalette();
        const QColor wanted = Look::color(*m_tone, surface);
        if (palette().color(QPalette::ButtonText) != wanted) {
            QPalette own = palette();
            own.setColor(QPalette::Active, QPalette::ButtonText, wanted);
            own.setColor(QPalette::Inactive, QPalette::ButtonText, wanted);
            setPalette(own);
        }
    }
    if (m_symbol.isEmpty()) {
        setIcon({});
        return;
    }
    // A clear stand-in, so the style leaves the room paintEvent() draws in; larger than any icon
    // size, as an icon is scaled down to the size asked for but never up.
    static const QIcon room = [] {
        QPixmap clear(256, 256);
        clear.fill(Qt::transparent);
        return QIcon(clear);
    }();
    setIcon(room);
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Borderless, the ring below marks the focus: the style's frame would lie over the text.
    if (isFlat())
        option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!m_symbol.isEmpty()) {
        // A style draws an icon as a pixmap for the widget's pixel ratio, which is not the
        // picture's when the button is rendered at twice the size; the glyph is drawn for either.
        const QColor tint =
            palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        Symbols::paint(&painter, symbolRoom(option), m_symbol, iconSize().height(), tint);
    }
    if (isFlat() && FocusRing::shown(*this))
        // Round enough for a symbol, and no rounder than keeps a text's corners clear.
        FocusRing::paint(&painter, QRectF(rect()), 4, palette());
}

QRect SymbolButton::symbolRoom(const QStyleOptionButton& option) const
{
    // Where the style puts a push button's icon: symbol, 4 pixels and text centred as one.
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const QSize symbol = iconSize();
    int width = symbol.width();
    if (!text().isEmpty())
        width +=
            4 + option.fontMetrics.boundingRect(option.rect, Qt::AlignVCenter | Qt::TextShowMnemonic, text())
                    .width();
    const QRect room(contents.x() + (contents.width() - width) / 2,
                     contents.y() + (contents.height() - symbol.height()) / 2, symbol.width(),
                     symbol.height());
    return QStyle::visualRect(option.direction, contents, room);
}

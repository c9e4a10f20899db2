#include "ui/widgets/SymbolButton.h"

#include "ui/look/Symbols.h"
#include "ui/widgets/FocusRing.h"

#include <QEvent>
#include <QPainter>

SymbolButton::SymbolButton(const QString& symbol, const QString& text, QWidget* parent)
    : QPushButton(text, parent), m_symbol(symbol)
{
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
    setIconSize(QSize(12, 12));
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
    if (!m_small)
        return QPushButton::sizeHint();
    // The style's push buttons are at least 80 wide; the small size keeps to its content.
    const QFontMetrics metrics(font());
    int width = metrics.horizontalAdvance(text());
    if (!icon().isNull())
        width += iconSize().width() + (text().isEmpty() ? 0 : 4);
    const int height = std::max(metrics.height(), iconSize().height());
    return {width + 2 * 8, height + 2 * 3};
}

QSize SymbolButton::minimumSizeHint() const
{
    return m_small ? sizeHint() : QPushButton::minimumSizeHint();
}

void SymbolButton::paintEvent(QPaintEvent* event)
{
    QPushButton::paintEvent(event);
    if (isFlat() && FocusRing::shown(*this)) {
        QPainter painter(this);
        FocusRing::paint(&painter, QRectF(rect()), 5, palette());
    }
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
    if (m_symbol.isEmpty())
        return;
    const int size = iconSize().height();
    QIcon icon;
    // Both pixel densities, so the symbol stays sharp on either kind of screen.
    for (const qreal ratio : {1.0, 2.0}) {
        const auto tint = [&](QPalette::ColorGroup group) {
            return Symbols::pixmap(m_symbol, size, palette().color(group, QPalette::ButtonText), ratio);
        };
        icon.addPixmap(tint(QPalette::Active), QIcon::Normal);
        icon.addPixmap(tint(QPalette::Disabled), QIcon::Disabled);
    }
    setIcon(icon);
}

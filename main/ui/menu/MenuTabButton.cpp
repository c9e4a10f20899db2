/*
 * Paints one tab of the bar: a rounded accent fill when selected, the symbol centred with an
 * optional red dot at its upper right, and the title below it. The focus ring is drawn in the
 * contents margins. sizeHint and paintEvent share the same scaled design constants, so a change to
 * the layout must be made in both. Selection also switches the focus policy, so only the selected
 * tab is a Tab stop. The arrow keys only emit stepRequested, for the bar to act on.
 */
#include "ui/menu/MenuTabButton.h"

#include "ui/look/DesignSize.h"
#include "ui/look/Look.h"
#include "ui/look/Symbols.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FocusRing.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
// Sizes of the design, grown with the desktop's font.
constexpr int padding = 5;
constexpr int symbolSize = 16;
constexpr int spacing = 2;
constexpr int dotSize = 7;
// How far the dot stands right of the symbol's right edge and above its top.
constexpr int dotRight = 5;
constexpr int dotUp = 2;
constexpr int radius = 7;

class TabAccessible : public Accessibility::Clickable
{
public:
    explicit TabAccessible(MenuTabButton* tab) : Clickable(tab, QAccessible::PageTab, pressAction()) {}

    // The name falls back to the button's text when no accessible name is set. The description
    // names the new messages only while the dot shows; every other kind goes to the base class.
    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && tab()->accessibleName().isEmpty())
            return tab()->text();
        if (kind == QAccessible::Description && tab()->hasDot())
            return QStringLiteral("Neue Nachrichten");
        return Clickable::text(kind);
    }
    // The selected flag mirrors isSelected, so a screen reader hears which tab is current;
    // setSelected announces each change.
    QAccessible::State state() const override
    {
        QAccessible::State state = Clickable::state();
        state.selectable = true;
        state.selected = tab()->isSelected();
        return state;
    }

private:
    MenuTabButton* tab() const { return static_cast<MenuTabButton*>(button()); }
};
} // namespace

MenuTabButton::MenuTabButton(MenuTab tab, QWidget* parent) : QAbstractButton(parent), m_tab(tab)
{
    Accessibility::describe<MenuTabButton, TabAccessible>();
    setText(MenuTabs::title(tab));
    setObjectName(MenuTabs::rawValue(tab));
    // Tab stops at the selected tab only; the arrow keys go on from there.
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The focus ring goes around the tab, in the spacing of the bar: a title as wide as the tab
    // keeps clear of it.
    const int ring = FocusRing::width;
    setContentsMargins(ring, ring, ring, ring);
}

void MenuTabButton::setSelected(bool selected)
{
    // Repeated calls with the same value cause no repaint and no accessibility announcement. The
    // bar sets the flag on every button at each refresh.
    if (m_selected == selected)
        return;
    m_selected = selected;
    setFocusPolicy(selected ? Qt::TabFocus : Qt::NoFocus);
    update();
    // A default-constructed state with only the selected bit set tells the accessibility layer
    // which flag changed.
    QAccessible::State changed;
    changed.selected = true;
    Accessibility::announce(this, changed);
}

void MenuTabButton::setDot(bool shown)
{
    if (m_dot == shown)
        return;
    m_dot = shown;
    update();
    // The description depends on the dot, so screen readers are told to read it again.
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

QFont MenuTabButton::titleFont() const
{
    // 9.5 of the design's 13 point body text.
    QFont font = Look::font(Look::TextStyle::Body);
    // The pixel size is scaled by 9.5/13, rounded and held at least 8. A 13-pixel body gives 9.5,
    // rounded to 10. A 10-pixel body gives 7.3 → 7, raised to 8. A font sized in points reports a
    // pixel size of -1 and so gets 8.
    font.setPixelSize(std::max(8, int(std::lround(font.pixelSize() * 9.5 / 13))));
    return font;
}

QSize MenuTabButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    const int pad = DesignSize::scaled(padding);
    const int symbol = DesignSize::scaled(symbolSize);
    // The width is the wider of symbol and title, plus padding on both sides. The height is
    // padding, symbol, spacing, one title line and padding. The focus-ring margins are then added
    // on every side. Unscaled, a 40-pixel title gives 40 + 10 = 50 wide before the margins.
    const QSize content(std::max(symbol, metrics.horizontalAdvance(text())) + 2 * pad,
                        pad + symbol + DesignSize::scaled(spacing) + metrics.height() + pad);
    return content.grownBy(contentsMargins());
}

QSize MenuTabButton::minimumSizeHint() const
{
    // The minimum width leaves the title out, so a narrow bar may squeeze a tab to its symbol and
    // padding; the height stays the full hinted height.
    const int content = DesignSize::scaled(symbolSize) + 2 * DesignSize::scaled(padding);
    return {content + contentsMargins().left() + contentsMargins().right(), sizeHint().height()};
}

void MenuTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette surface = palette();
    const QColor tint = Look::color(m_selected ? Look::Tone::Accent : Look::Tone::Secondary, surface);
    const QRect tab = contentsRect();
    if (m_selected) {
        QColor fill = Look::color(Look::Tone::Accent, surface);
        fill.setAlphaF(0.18f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(tab), radius, radius);
        painter.fillPath(shape, fill);
    }
    if (FocusRing::shown(*this))
        FocusRing::paint(&painter, QRectF(rect()), radius + FocusRing::width, surface);
    const int pad = DesignSize::scaled(padding);
    const int symbol = DesignSize::scaled(symbolSize);
    const int dot = DesignSize::scaled(dotSize);
    // The symbol is centred horizontally in the content, with its top one padding below the
    // content's top.
    const QRect icon(tab.x() + (tab.width() - symbol) / 2, tab.y() + pad, symbol, symbol);
    Symbols::paint(&painter, icon, MenuTabs::icon(m_tab), symbol, tint);
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Look::color(Look::Tone::Red, surface));
        // icon.right() + 1 is the first column past the symbol; subtracting the dot's size and
        // adding dotRight puts the dot's right edge dotRight beyond the symbol. Unscaled, a symbol
        // spanning x 0–15 puts the dot at x 14–21 and 2 pixels above the symbol's top.
        painter.drawEllipse(QRectF(icon.right() + 1 - dot + DesignSize::scaled(dotRight),
                                   icon.top() - DesignSize::scaled(dotUp), dot, dot));
    }
    painter.setFont(titleFont());
    painter.setPen(tint);
    // The title starts one spacing below the symbol's last row, and its rectangle ends one padding
    // above the content's bottom.
    const int titleTop = icon.bottom() + 1 + DesignSize::scaled(spacing);
    const QRect title(tab.x(), titleTop, tab.width(), tab.bottom() + 1 - pad - titleTop);
    // Not clipped to the line: marks above capitals reach past the font's ascent.
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, text());
}

void MenuTabButton::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys are consumed here and never reach the base class. Any other key, such as Space to
    // click, goes to QAbstractButton.
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        emit stepRequested(-1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        emit stepRequested(1);
        break;
    default:
        QAbstractButton::keyPressEvent(event);
    }
}

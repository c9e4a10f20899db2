#include "ui/menu/MenuTabButton.h"

#include "ui/look/Look.h"
#include "ui/look/Symbols.h"
#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FocusRing.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int padding = 5;
constexpr int symbolSize = 16;
constexpr int spacing = 2;
constexpr int dotSize = 7;

class TabAccessible : public Accessibility::Clickable
{
public:
    explicit TabAccessible(MenuTabButton* tab) : Clickable(tab, QAccessible::PageTab, pressAction()) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && tab()->accessibleName().isEmpty())
            return tab()->text();
        if (kind == QAccessible::Description && tab()->hasDot())
            return QStringLiteral("Neue Nachrichten");
        return Clickable::text(kind);
    }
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
}

void MenuTabButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    setFocusPolicy(selected ? Qt::TabFocus : Qt::NoFocus);
    update();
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
    QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

QFont MenuTabButton::titleFont() const
{
    // 9.5 of the design's 13 point body text.
    QFont font = Look::font(Look::TextStyle::Body);
    font.setPixelSize(std::max(8, int(std::lround(font.pixelSize() * 9.5 / 13))));
    return font;
}

QSize MenuTabButton::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    return {std::max(symbolSize, metrics.horizontalAdvance(text())) + 2 * padding,
            padding + symbolSize + spacing + metrics.height() + padding};
}

QSize MenuTabButton::minimumSizeHint() const
{
    return {symbolSize + 2 * padding, sizeHint().height()};
}

void MenuTabButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette surface = palette();
    const QColor tint = Look::color(m_selected ? Look::Tone::Accent : Look::Tone::Secondary, surface);
    if (m_selected) {
        QColor fill = Look::color(Look::Tone::Accent, surface);
        fill.setAlphaF(0.18f);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 7, 7);
        painter.fillPath(shape, fill);
    }
    if (FocusRing::shown(*this))
        FocusRing::paint(&painter, QRectF(rect()), 7, surface);
    const QRect icon((width() - symbolSize) / 2, padding, symbolSize, symbolSize);
    Symbols::paint(&painter, icon, MenuTabs::icon(m_tab), symbolSize, tint);
    if (m_dot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Look::color(Look::Tone::Red, surface));
        painter.drawEllipse(QRectF(icon.right() + 1 - dotSize + 5, icon.top() - 2, dotSize, dotSize));
    }
    painter.setFont(titleFont());
    painter.setPen(tint);
    const QRect title(0, icon.bottom() + 1 + spacing, width(),
                      height() - icon.bottom() - 1 - spacing - padding);
    painter.drawText(title, Qt::AlignHCenter | Qt::AlignTop, text());
}

void MenuTabButton::keyPressEvent(QKeyEvent* event)
{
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

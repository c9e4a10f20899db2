/*
 * A self-drawn, underlined link button. LinkAccessible presents it to screen readers as a link
 * named by its text. event() and keyPressEvent() make Return click it. paintEvent() draws the text
 * inside a ringRoom margin, with the focus ring around the whole widget when the keyboard brought
 * the focus there.
 */
#include "ui/widgets/LinkButton.h"

#include "ui/widgets/Accessibility.h"
#include "ui/widgets/FocusRing.h"

#include <QKeyEvent>
#include <QPainter>

namespace {
class LinkAccessible : public Accessibility::Clickable
{
public:
    explicit LinkAccessible(LinkButton* link) : Clickable(link, QAccessible::Link, pressAction()) {}

    QString text(QAccessible::Text kind) const override
    {
        // When no accessible name is set, the visible text names the link.
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return button()->text();
        return Clickable::text(kind);
    }
};

bool isReturn(const QKeyEvent* key)
{
    // The keypad modifier is masked off so keypad Enter counts. Return held with Shift, Ctrl or
    // another modifier does not count.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

LinkButton::LinkButton(const QString& text, Look::TextStyle style, QWidget* parent) : QAbstractButton(parent)
{
    // Runs on each construction; addFactory keeps the factory from being installed twice.
    Accessibility::describe<LinkButton, LinkAccessible>();
    setText(text);
    QFont underlined = Look::font(style);
    underlined.setUnderline(true);
    setFont(underlined);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LinkButton::sizeHint() const
{
    const QFontMetrics metrics(font());
    // Adds ringRoom on every side as space for the 2 px ring: text 100 by 18 px asks for 108 by
    // 26.
    return QSize(metrics.horizontalAdvance(text()), metrics.height())
        .grownBy(QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
}

bool LinkButton::event(QEvent* event)
{
    // Return on the link opens it, as in a browser, instead of pressing the window's default.
    if (event->type() == QEvent::ShortcutOverride && isReturn(static_cast<QKeyEvent*>(event))) {
        // Accepting the override makes Qt deliver Return to this button as a key press rather than
        // as the default button's shortcut.
        event->accept();
        return true;
    }
    return QAbstractButton::event(event);
}

void LinkButton::keyPressEvent(QKeyEvent* event)
{
    if (isReturn(event)) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void LinkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Link));
    const QRect inside = rect().marginsRemoved(QMargins(ringRoom, ringRoom, ringRoom, ringRoom));
    painter.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
    if (FocusRing::shown(*this))
        FocusRing::paint(&painter, QRectF(rect()), 4, palette());
}

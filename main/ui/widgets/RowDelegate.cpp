/*
 * Supplies the event handling that row delegates share: every row reports the subclass's
 * rowHeight, and key presses, left clicks and tooltip requests are matched against the Button list
 * the subclass returns for that row. Fonts and the two-line metrics are computed once, at
 * construction.
 */
#include "ui/widgets/RowDelegate.h"

#include "ui/look/Look.h"
#include "ui/widgets/TextColumn.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

RowDelegate::RowDelegate(QObject* parent)
    : QStyledItemDelegate(parent), m_callout(Look::font(Look::TextStyle::Callout)),
      m_caption(Look::font(Look::TextStyle::Caption)), m_lines(lines())
{}

RowDelegate::Lines RowDelegate::lines()
{
    const QFont title = Look::font(Look::TextStyle::Callout);
    const QFont details = Look::font(Look::TextStyle::Caption);
    // With a 17-pixel title line and a 14-pixel details line, height is 31; the ink margins keep
    // only the title's top overhang and the details' bottom overhang, the pair's outer edges.
    return {QFontMetrics(title).height() + QFontMetrics(details).height(),
            {0, TextColumn::inkRoom(title).top(), 0, TextColumn::inkRoom(details).bottom()}};
}

QSize RowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    return {0, rowHeight()};
}

bool RowDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                              const QModelIndex& index)
{
    if (event->type() == QEvent::KeyPress) {
        // A view hands every typed key to the delegate first; only these press.
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QList<Button> list = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space
                                       ? buttons(option, index)
                                       : QList<Button>();
        if (list.isEmpty())
            return false;
        // Only the trailing button answers the keyboard, and the key then counts as handled.
        list.last().press();
        return true;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton)
        return false;
    for (const Button& button : buttons(option, index)) {
        if (!button.rect.contains(mouse->position().toPoint()))
            continue;
        // Both press and release over a button are consumed so the view does not act on them, but
        // the button fires only on release.
        if (event->type() == QEvent::MouseButtonRelease)
            button.press();
        return true;
    }
    return false;
}

bool RowDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                            const QModelIndex& index)
{
    if (event->type() == QEvent::ToolTip)
        for (const Button& button : buttons(option, index))
            if (button.rect.contains(event->pos())) {
                QToolTip::showText(event->globalPos(), button.help, view);
                return true;
            }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

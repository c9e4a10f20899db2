#include "ui/widgets/RowList.h"

#include "ui/widgets/FocusRing.h"
#include "ui/widgets/RowDelegate.h"
#include "ui/widgets/SlimScrollBar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>

RowList::RowList(QWidget* parent) : QListView(parent)
{
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBar(new SlimScrollBar);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setUniformItemSizes(true);
}

void RowList::setRowDelegate(RowDelegate* delegate)
{
    delegate->setParent(this);
    setItemDelegate(delegate);
    m_rows = delegate;
    const int gap = delegate->rowGap();
    const QRect row(0, 0, 1, delegate->rowHeight());
    const QRect ring = delegate->ringRect(row);
    m_reach = {0, std::max(0, -ring.top()), 0, std::max(0, ring.bottom() + 1 - (row.height() - gap))};
    setViewportMargins(0, m_reach.top(), 0, m_reach.bottom() - gap);
}

void RowList::setRowsHeight(int height)
{
    setFixedHeight(height + m_reach.top() + m_reach.bottom());
}

bool RowList::event(QEvent* event)
{
    const bool handled = QListView::event(event);
    // The list's own surface lies under its rows, which paint nothing where the ring goes: the
    // delegates paint a row the same whether it is current or not, and the ring may reach past
    // the rows into the contents margins.
    if (event->type() == QEvent::Paint)
        paintRing();
    return handled;
}

void RowList::paintRing()
{
    if (!m_rows || !FocusRing::shown(*this) || !currentIndex().isValid())
        return;
    const QRect row = visualRect(currentIndex()).translated(viewport()->pos());
    QPainter painter(this);
    FocusRing::paint(&painter, QRectF(m_rows->ringRect(row)), 6, palette());
}

void RowList::doItemsLayout()
{
    QListView::doItemsLayout();
    // The current row may have moved, and its ring with it.
    if (FocusRing::shown(*this))
        update();
}

void RowList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QListView::currentChanged(current, previous);
    update();
}

void RowList::scrollContentsBy(int dx, int dy)
{
    QListView::scrollContentsBy(dx, dy);
    if (FocusRing::shown(*this))
        update();
}

void RowList::keyPressEvent(QKeyEvent* event)
{
    // The view itself only reports Return as `activated`; the row's delegate decides for both keys.
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && currentIndex().isValid() &&
        edit(currentIndex(), AnyKeyPressed, event))
        return;
    QListView::keyPressEvent(event);
}

void RowList::focusInEvent(QFocusEvent* event)
{
    // Before the view's own handling, which would make the first row current, out of view or not.
    if (const QModelIndex row = rowTakingFocus(event->reason()); row.isValid()) {
        const bool scrolls = hasAutoScroll();
        setAutoScroll(false);
        selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
        setAutoScroll(scrolls);
    }
    QListView::focusInEvent(event);
    update();
}

void RowList::focusOutEvent(QFocusEvent* event)
{
    // A screen reader takes the current row for the focused one.
    m_left = currentIndex();
    if (m_left.isValid()) {
        selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
        if (QAccessibleInterface* row = list ? list->child(m_left.row()) : nullptr) {
            QAccessible::State focused;
            focused.focused = true;
            QAccessibleStateChangeEvent change(row, focused);
            QAccessible::updateAccessibility(&change);
        }
    }
    QListView::focusOutEvent(event);
    update();
}

bool RowList::inView(const QModelIndex& index) const
{
    return index.isValid() && viewport()->rect().contains(visualRect(index));
}

QModelIndex RowList::rowTakingFocus(Qt::FocusReason reason) const
{
    if (const QModelIndex kept = currentIndex().isValid() ? currentIndex() : QModelIndex(m_left);
        inView(kept))
        return kept;
    const QRect shown = viewport()->rect();
    QModelIndex first = indexAt(shown.topLeft());
    if (!first.isValid())
        return {};
    if (const QModelIndex next = first.siblingAtRow(first.row() + 1); !inView(first) && inView(next))
        first = next;
    if (reason != Qt::BacktabFocusReason)
        return first;
    QModelIndex last = indexAt(shown.bottomLeft());
    if (!last.isValid())
        last = first.siblingAtRow(model()->rowCount(rootIndex()) - 1);
    if (const QModelIndex before = last.siblingAtRow(last.row() - 1);
        !inView(last) && before.row() >= first.row())
        last = before;
    return last;
}

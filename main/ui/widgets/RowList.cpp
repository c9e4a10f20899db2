#include "ui/widgets/RowList.h"

#include "ui/widgets/FocusRing.h"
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

void RowList::setRowGap(int gap)
{
    m_gap = gap;
    setViewportMargins(0, 0, 0, -gap);
}

void RowList::paintEvent(QPaintEvent* event)
{
    QListView::paintEvent(event);
    // Drawn over the rows, so the delegates paint a row the same whether it is current or not.
    if (!FocusRing::shown(*this) || !currentIndex().isValid())
        return;
    QPainter painter(viewport());
    // Within what shows of the list, so the last row's ring closes above its hidden gap.
    const QRectF shown = QRectF(viewport()->rect()).adjusted(0, 0, 0, -m_gap);
    FocusRing::paint(&painter, QRectF(visualRect(currentIndex())) & shown, 6, palette());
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

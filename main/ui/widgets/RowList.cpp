#include "ui/widgets/RowList.h"

#include "ui/widgets/FocusRing.h"
#include "ui/widgets/SlimScrollBar.h"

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

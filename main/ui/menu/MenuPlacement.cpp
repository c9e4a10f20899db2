/*
 * Places the menu beside the tray icon. The side of the available area that the icon lies beyond
 * decides where the menu opens, at a distance of gap. ScreenFit::within then keeps the result
 * inside the area shrunk by gap.
 */
#include "ui/menu/MenuPlacement.h"

#include "ui/widgets/ScreenFit.h"

namespace MenuPlacement {

QPoint topLeft(QSize size, const QRect& icon, const QRect& available)
{
    const QRect area = available.adjusted(gap, gap, -gap, -gap);
    QPoint corner;
    // Without icon geometry, the menu opens at the area's top-right corner.
    if (!icon.isValid()) {
        corner = QPoint(area.right() + 1 - size.width(), area.top());
    } else if (icon.right() < available.left()) { // panel on the left
        corner = QPoint(icon.right() + 1 + gap, icon.center().y() - size.height() / 2);
    } else if (icon.left() > available.right()) { // panel on the right
        corner = QPoint(icon.left() - gap - size.width(), icon.center().y() - size.height() / 2);
    } else if (icon.center().y() < available.center().y()) { // panel at the top, or above the middle
        corner = QPoint(icon.center().x() - size.width() / 2, icon.bottom() + 1 + gap);
    } else {
        corner = QPoint(icon.center().x() - size.width() / 2, icon.top() - gap - size.height());
    }
    return ScreenFit::within(QRect(corner, size), area);
}

} // namespace MenuPlacement

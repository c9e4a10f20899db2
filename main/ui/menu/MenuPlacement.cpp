#include "ui/menu/MenuPlacement.h"

#include <algorithm>

namespace MenuPlacement {

QPoint topLeft(QSize size, const QRect& icon, const QRect& available)
{
    const QRect area = available.adjusted(gap, gap, -gap, -gap);
    QPoint corner;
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
    // Within the free area; where the window is taller or wider than it, its top-left stays visible.
    corner.setX(std::max(area.left(), std::min(corner.x(), area.right() + 1 - size.width())));
    corner.setY(std::max(area.top(), std::min(corner.y(), area.bottom() + 1 - size.height())));
    return corner;
}

} // namespace MenuPlacement

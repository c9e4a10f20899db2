/*
 * A line one pixel high and as wide as it is given, in the text colour at 15% opacity, so it
 * follows the palette.
 */
#include "ui/widgets/Divider.h"

#include <QPainter>

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QColor line = palette().color(QPalette::WindowText);
    line.setAlphaF(0.15f);
    QPainter(this).fillRect(rect(), line);
}

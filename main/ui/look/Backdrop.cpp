#include "ui/look/Backdrop.h"

#include "model/Settings.h"
#include "ui/look/Look.h"
#include "ui/look/X11.h"

#include <QPainter>

Backdrop::Backdrop(qreal cornerRadius, QWidget* parent) : QWidget(parent), m_cornerRadius(cornerRadius)
{
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        if (key == Look::opacityKey)
            update();
    });
}

double Backdrop::opacity() const
{
    return seeThrough() ? Look::boundedOpacity(Look::storedOpacity()) : 1;
}

bool Backdrop::seeThrough() const
{
    return window()->testAttribute(Qt::WA_TranslucentBackground);
}

QPainterPath Backdrop::outline() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
    return path;
}

void Backdrop::paintEvent(QPaintEvent*)
{
    QColor layer = palette().color(QPalette::Window);
    layer.setAlphaF(float(opacity()));
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline(), layer);
}

void Backdrop::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    askForBlur();
}

void Backdrop::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    askForBlur();
}

void Backdrop::askForBlur()
{
    // An opaque window hides what lies behind it anyway. Without a native window there is
    // nothing to ask for yet; the backdrop asks as it comes on screen.
    QWidget* window = this->window();
    if (!window->testAttribute(Qt::WA_TranslucentBackground) || !window->internalWinId())
        return;
    // Rows of rectangles follow the rounded corners, so the blur stays inside the panel.
    const QPainterPath shape = outline().translated(mapTo(window, QPoint()));
    X11::blurBehind(window, QRegion(shape.toFillPolygon().toPolygon()));
}

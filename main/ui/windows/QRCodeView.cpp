/*
 * Takes a QR code image, finds its module grid from the top-left finder pattern, and keeps one
 * pixel per module. Painting scales that image back up by a whole number of device pixels per
 * module, inside a white rounded square. Until setCode gets a readable code, only the blank square
 * is drawn.
 */
#include "ui/windows/QRCodeView.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {
constexpr int frame = 260;
constexpr int padding = 10;
constexpr int quietModules = 4;

bool dark(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}
} // namespace

QRCodeView::QRCodeView(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

QSize QRCodeView::sizeHint() const
{
    return {frame + 2 * padding, frame + 2 * padding};
}

QRCodeView::Grid QRCodeView::grid(const QImage& code)
{
    if (code.isNull() || code.width() != code.height())
        return {};
    // The finder pattern's corner is the first dark pixel on the diagonal.
    int corner = 0;
    // For example, a code with a 20 px margin and 5 px modules gives corner 20 and a dark run of
    // 35, so module 5.
    while (corner < code.width() && !dark(code, corner, corner))
        ++corner;
    int run = 0;
    while (corner + run < code.width() && dark(code, corner + run, corner))
        ++run;
    const int module = run / 7;
    // The run must be exactly seven modules, and the span between equal margins must hold whole
    // modules.
    if (module == 0 || run % 7 != 0 || (code.width() - 2 * corner) % module != 0)
        return {};
    return {corner, module, (code.width() - 2 * corner) / module};
}

void QRCodeView::setCode(const QImage& code)
{
    const Grid g = grid(code);
    const int side = g.count * g.module;
    // Sampled at each module's centre.
    m_modules = g.count == 0 ? QImage()
                             : code.copy(g.margin, g.margin, side, side)
                                   .scaled(g.count, g.count, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    update();
}

void QRCodeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath square;
    square.addRoundedRect(QRectF(rect()), padding, padding);
    p.fillPath(square, Qt::white);
    if (m_modules.isNull())
        return;

    // Whole device pixels per module, so each module stays as sharp as the next.
    const qreal ratio = devicePixelRatioF();
    const int count = m_modules.width();
    const int area = int(std::floor(frame * ratio));
    // This leaves room for four quiet modules on each side. At ratio 2, the area is 520, so a
    // 25-module code gets 520 / 33 = 15 px per module, 375 px in all.
    const int module = std::max(1, area / (count + 2 * quietModules));
    const int side = module * count;
    QImage scaled = m_modules.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    scaled.setDevicePixelRatio(ratio);
    // Centres the code in the area and floors the position to a device pixel, so module edges fall
    // on pixel boundaries.
    const qreal offset = std::floor(padding * ratio + (area - side) / 2.0) / ratio;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QPointF(offset, offset), scaled);
}

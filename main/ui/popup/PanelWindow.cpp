#include "ui/popup/PanelWindow.h"

#include "ui/look/Backdrop.h"
#include "ui/look/Compositor.h"
#include "ui/look/X11.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr qreal cornerRadius = 16;
// The shadow falls a little below the panel and fades out over `blur` pixels. The margins stay
// within the panel's distance from the work area's edges.
constexpr int blur = 12;
constexpr int drop = 4;
const QMargins shadowFrame(12, 8, 12, blur + drop);
const QMargins edgeFrame(1, 1, 1, 1);
} // namespace

PanelWindow::PanelWindow(QWidget* content)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      m_content(content), m_frame(Compositor::isActive() ? shadowFrame : edgeFrame)
{
    setWindowTitle(u"Anruf"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
    Backdrop::prepareWindow(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(m_frame);
    // The window takes the size the content asks for, also when a new call needs another line.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(content);
}

QSize PanelWindow::fittedContentSize()
{
    adjustSize();
    return size().shrunkBy(m_frame);
}

void PanelWindow::showAt(QPoint topLeft)
{
    move(topLeft - QPoint(m_frame.left(), m_frame.top()));
    if (!isVisible())
        X11::skipTaskbar(this);
    show();
    // An open menu stays above the pop-up, as menus lie above status items.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->raise();
    }
}

void PanelWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (Compositor::isActive()) {
        painter.drawPixmap(0, 0, shadow());
        return;
    }
    // An opaque window is a plain rectangle: the window colour inside an edge in a shade of the
    // text colour.
    QColor edge = palette().color(QPalette::WindowText);
    edge.setAlphaF(0.45f);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(edge);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

QPixmap PanelWindow::shadow()
{
    const qreal ratio = devicePixelRatioF();
    if (m_shadow.deviceIndependentSize() == QSizeF(size()) && m_shadow.devicePixelRatio() == ratio)
        return m_shadow;
    m_shadow = QPixmap(size() * ratio);
    m_shadow.setDevicePixelRatio(ratio);
    m_shadow.fill(Qt::transparent);
    QPainter painter(&m_shadow);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = QRectF(m_content->geometry());
    // Only around the panel: beneath it, the shadow would darken its translucent backdrop.
    QPainterPath around;
    around.addRect(QRectF(rect()));
    QPainterPath inside;
    inside.addRoundedRect(panel, cornerRadius, cornerRadius);
    painter.setClipPath(around.subtracted(inside));
    painter.setPen(Qt::NoPen);
    // Layers growing outwards add up to a shade that is darkest at the panel and fades away.
    painter.setBrush(QColor(0, 0, 0, 7));
    for (int spread = blur; spread >= 0; --spread) {
        const QRectF layer = panel.translated(0, drop).adjusted(-spread, -spread, spread, spread);
        painter.drawRoundedRect(layer, cornerRadius + spread, cornerRadius + spread);
    }
    return m_shadow;
}

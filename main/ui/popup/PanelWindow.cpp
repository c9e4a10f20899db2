#include "ui/popup/PanelWindow.h"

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
    : BackdropWindow(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                  Qt::WindowDoesNotAcceptFocus),
      m_content(content), m_frame(isSeeThrough() ? shadowFrame : edgeFrame)
{
    setWindowTitle(u"Anruf"_s);
    setAttribute(Qt::WA_ShowWithoutActivating);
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
    m_placing = true;
    // The frame around the content follows the desktop's answer.
    if (!isVisible())
        followDesktop();
    moveTo(topLeft - QPoint(m_frame.left(), m_frame.top()));
    if (!isVisible())
        X11::floatOnAllWorkspaces(this);
    show();
    // An open menu stays above the pop-up, as menus lie above status items.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window != this && window->isVisible() && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            window->raise();
    }
}

void PanelWindow::moveTo(QPoint topLeft)
{
    m_place = topLeft;
    move(topLeft);
}

void PanelWindow::setVisible(bool visible)
{
    BackdropWindow::setVisible(visible);
    // Qt raises a window each time it shows it. Once another window has been withdrawn above
    // the hidden pop-up, that restacking reaches Qt as a ConfigureNotify only after the map,
    // when the window manager may have put the window into a new frame that still stands at
    // 0,0 (see moveEvent). A window made afresh on top has no such event pending.
    if (!visible && testAttribute(Qt::WA_WState_Created))
        destroy();
}

void PanelWindow::moveEvent(QMoveEvent* event)
{
    BackdropWindow::moveEvent(event);
    // While the window manager frames the window, Qt may read the window's place from the new
    // frame before the window manager has moved it there from 0,0, and would send that place
    // with the next resize. The window keeps where it was put.
    if (m_placing && pos() != m_place)
        move(m_place);
}

void PanelWindow::paintEvent(QPaintEvent*)
{
    m_placing = false;
    QPainter painter(this);
    if (isSeeThrough()) {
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

void PanelWindow::seeThroughChanged()
{
    m_frame = isSeeThrough() ? shadowFrame : edgeFrame;
    if (layout())
        layout()->setContentsMargins(m_frame);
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

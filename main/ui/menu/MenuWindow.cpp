#include "ui/menu/MenuWindow.h"

#include "ui/look/WindowAppearance.h"
#include "ui/menu/MenuPlacement.h"
#include "ui/widgets/ContentWindow.h"
#include "ui/widgets/KeyboardNavigation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

MenuWindow::MenuWindow(QWidget* content, QWidget* parent)
    : BackdropWindow(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_content(content)
{
    m_content->setParent(this);
    KeyboardNavigation::enable(this, KeyboardNavigation::Escape::leftToWindow);
    new WindowAppearance(this);
    fitContent();
}

void MenuWindow::toggle(const QRect& iconGeometry)
{
    if (isVisible()) {
        dismiss();
        return;
    }
    if (m_focusLost.isValid() && m_focusLost.elapsed() < clickGraceMs)
        return;
    open(iconGeometry);
}

void MenuWindow::open(const QRect& iconGeometry)
{
    m_icon = iconGeometry;
    m_focusLost.invalidate();
    fitContent();
    show();
    raise();
    activateWindow();
    // Keys act at once, without a click into the menu first.
    m_content->setFocus(Qt::ActiveWindowFocusReason);
}

void MenuWindow::fitContent()
{
    // Where the screen is lower than the content, the content scrolls.
    const QRect area = available();
    const QSize room = area.size() - QSize(2 * MenuPlacement::gap, 2 * MenuPlacement::gap);
    setFixedSize(ContentWindow::fitting(*m_content).boundedTo(room));
    m_content->setGeometry(rect());
    move(MenuPlacement::topLeft(size(), m_icon, area));
}

QRect MenuWindow::available() const
{
    QScreen* screen = m_icon.isValid() ? QGuiApplication::screenAt(m_icon.center()) : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void MenuWindow::closeOnFocusLoss()
{
    // Our own dialogs (a question a tab asks) and windows inside the menu keep it open.
    const QWidget* active = QApplication::activeWindow();
    if (active && (active == this || isAncestorOf(active) || active == QApplication::activeModalWidget()))
        return;
    dismiss();
    m_focusLost.start();
}

void MenuWindow::dismiss()
{
    // Hiding gives the focus away, which must not count as a focus loss.
    m_dismissing = true;
    hide();
    m_dismissing = false;
}

bool MenuWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest: // the content's size changed
        fitContent();
        break;
    case QEvent::WindowDeactivate:
        if (isVisible() && !m_dismissing)
            closeOnFocusLoss();
        break;
    default:
        break;
    }
    return BackdropWindow::event(event);
}

void MenuWindow::showEvent(QShowEvent* event)
{
    // The content builds what it shows as it comes on screen; the window maps at its size.
    ContentWindow::settle(*m_content);
    fitContent();
    BackdropWindow::showEvent(event);
}

void MenuWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    BackdropWindow::keyPressEvent(event);
}

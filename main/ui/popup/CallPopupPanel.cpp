/*
 * Shows and hides the call popup window at the popup controller's requests. The window and its
 * view are created on the first show and kept afterwards. Showing fades the window in near the
 * top-right of the primary screen's free area. Hiding fades it out and hides it when the fade
 * ends. An event filter on the window lets the user drag the panel.
 */
#include "ui/popup/CallPopupPanel.h"

#include "model/CallPopupController.h"
#include "model/FritzModel.h"
#include "ui/look/Look.h"
#include "ui/popup/CallPopupView.h"
#include "ui/popup/PanelWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QScreen>

using namespace Qt::StringLiterals;

CallPopupPanel::CallPopupPanel(FritzModel& model, QObject* parent) : QObject(parent)
{
    connect(&model.popup(), &CallPopupController::showRequested, this, [this](FritzModel* m) { show(*m); });
    connect(&model.popup(), &CallPopupController::hideRequested, this, &CallPopupPanel::hide);
}

CallPopupPanel::~CallPopupPanel() = default;

QWidget* CallPopupPanel::window() const
{
    return m_window.get();
}

QPoint CallPopupPanel::origin(const QRect& available, const QSize& size)
{
    // The corner is 16 pixels from the free area's right edge and 12 below its top, unscaled. For
    // a free area of 1920×1040 at the origin and a 360-pixel-wide panel, the result is (1544, 12).
    return {available.x() + available.width() - size.width() - 16, available.y() + 12};
}

void CallPopupPanel::create(FritzModel& model)
{
    m_view = new CallPopupView(model);
    m_window = std::make_unique<PanelWindow>(m_view);
    m_window->setObjectName(u"callPopup"_s);
    m_window->installEventFilter(this);

    m_fadeIn = new QPropertyAnimation(m_window.get(), "windowOpacity", this);
    m_fadeIn->setDuration(200);
    m_fadeIn->setEndValue(1.0);
    m_fadeOut = new QPropertyAnimation(m_window.get(), "windowOpacity", this);
    m_fadeOut->setDuration(250);
    m_fadeOut->setEndValue(0.0);
    // The window hides only when the fade-out finishes, so a show that stops the fade-out keeps it
    // visible.
    connect(m_fadeOut, &QPropertyAnimation::finished, m_window.get(), &QWidget::hide);
}

void CallPopupPanel::show(FritzModel& model)
{
    if (!m_window)
        create(model);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the request is dropped, though the window has already been created.
    if (!screen)
        return;
    // A show during the fade-out wins: the panel stays.
    m_fadeOut->stop();
    m_fadeIn->stop();
    Look::applyAppearance(m_window.get(), Look::storedAppearance());
    // The window is mapped fully transparent. The fade-in starts explicitly at 0, because a
    // stopped fade-out may have left the opacity midway.
    m_window->setWindowOpacity(0);
    m_window->showAt(origin(screen->availableGeometry(), m_window->fittedContentSize()));
    m_fadeIn->setStartValue(0.0);
    m_fadeIn->start();
}

void CallPopupPanel::hide()
{
    // A hide request before any show, or while the panel is hidden, starts no fade.
    if (!m_window || !m_window->isVisible())
        return;
    m_fadeIn->stop();
    // Starting from the current opacity lets a hide during the fade-in go down from where it is,
    // without a jump.
    m_fadeOut->setStartValue(m_window->windowOpacity());
    m_fadeOut->start();
}

bool CallPopupPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Dragging the background moves the panel; the buttons keep their clicks.
    if (watched == m_window.get()) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(event);
            // The press's offset from the window's top-left is kept, so the grabbed point stays
            // under the pointer while moving.
            m_grab = press->globalPosition().toPoint() - m_window->pos();
        } else if (event->type() == QEvent::MouseMove) {
            auto* move = static_cast<QMouseEvent*>(event);
            if (move->buttons() & Qt::LeftButton)
                m_window->moveTo(move->globalPosition().toPoint() - m_grab);
        }
    }
    // Events are never consumed here; the window still receives them all.
    return QObject::eventFilter(watched, event);
}

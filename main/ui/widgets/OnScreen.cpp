/*
 * Filters the window's own events: a Show runs `fit`, and a Move that reveals new frame margins
 * records them, refits, and moves the framed window into the screen's free area when it stands
 * out. The window, as parent, owns the filter.
 */
#include "ui/widgets/OnScreen.h"

#include "ui/widgets/ScreenFit.h"

#include <QEvent>
#include <QWidget>

OnScreen::OnScreen(QWidget* window, std::function<void()> fit)
    : QObject(window), m_window(window), m_fit(std::move(fit))
{
    window->installEventFilter(this);
}

void OnScreen::keep(QWidget* window, std::function<void()> fit)
{
    new OnScreen(window, std::move(fit));
}

bool OnScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Show)
        m_fit();
    else if (event->type() == QEvent::Move && ScreenFit::frame(*m_window) != m_frame)
        framed();
    return false;
}

void OnScreen::framed()
{
    m_frame = ScreenFit::frame(*m_window);
    m_fit();
    // Geometry excludes the frame; the margins added give the outer rectangle that must fit.
    const QRect frame = m_window->geometry().marginsAdded(m_frame);
    const QRect area = ScreenFit::available(*m_window);
    if (!area.contains(frame))
        m_window->move(ScreenFit::within(frame, area));
}

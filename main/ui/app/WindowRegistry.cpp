/*
 * Makes, reopens and deletes the program's single-instance windows. open() returns the live window
 * for an id, or builds it from the scene stored by add(). A sized scene's view becomes the window
 * itself; any other view is wrapped in a ContentWindow. Every new window is deleted on close,
 * which nulls its QPointer so the next open builds it afresh. The destructor deletes the windows
 * still open.
 */
#include "ui/app/WindowRegistry.h"

#include "ui/desktop/AppInfo.h"
#include "ui/look/WindowAppearance.h"
#include "ui/widgets/ContentWindow.h"
#include "ui/widgets/KeyboardNavigation.h"
#include "ui/widgets/OnScreen.h"
#include "ui/widgets/ScreenFit.h"

#include <QWidget>

WindowRegistry::~WindowRegistry()
{
    for (const QPointer<QWidget>& window : std::as_const(m_open))
        delete window.data();
}

void WindowRegistry::add(const QString& id, Scene scene)
{
    m_scenes.insert(id, std::move(scene));
}

QWidget* WindowRegistry::window(const QString& id) const
{
    return m_open.value(id);
}

QWidget* WindowRegistry::open(const QString& id)
{
    QWidget* window = m_open.value(id);
    if (!window) {
        const auto scene = m_scenes.constFind(id);
        if (scene == m_scenes.cend())
            return nullptr;
        QWidget* view = scene->make();
        // With an opening size, the view itself becomes the top-level window.
        if (scene->size) {
            window = view;
            window->setParent(nullptr, Qt::Window);
            window->resize(*scene->size);
            // boundedTo takes the smaller value in each dimension. For example, 640×520 in a room
            // of 1280×480 becomes 640×480.
            OnScreen::keep(window,
                           [window] { window->resize(window->size().boundedTo(ScreenFit::room(*window))); });
        } else {
            window = new ContentWindow(view);
        }
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(scene->title);
        window->setWindowIcon(AppInfo::icon());
        if (scene->followsAppearance)
            new WindowAppearance(window);
        // The scene's flag decides whether Escape closes the window or is left to it.
        KeyboardNavigation::enable(window, scene->closesOnEscape ? KeyboardNavigation::Escape::closes
                                                                 : KeyboardNavigation::Escape::leftToWindow);
        m_open.insert(id, window);
    }
    window->show();
    // Clears only the minimised bit, so a maximised state survives.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

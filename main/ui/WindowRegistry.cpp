/*
 * Keeps one top-level window per id. open() returns the live window held in m_open, or builds one
 * from the scene stored by add(). The destructor deletes whatever is still open.
 */
#include "ui/WindowRegistry.h"

#include <QLayout>
#include <QWidget>

WindowRegistry::~WindowRegistry()
{
    // A window that was closed was deleted on close, so its QPointer reads null, and deleting null
    // does nothing.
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

namespace {
void fitToContent(QWidget& window)
{
    // With a layout, SetFixedSize keeps the window at its size hint as the content changes;
    // without one, the current hint is fixed once.
    if (window.layout())
        window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        window.setFixedSize(window.sizeHint());
}
} // namespace

QWidget* WindowRegistry::open(const QString& id)
{
    // A QPointer whose window was deleted yields null here, so a closed window is made afresh.
    QWidget* window = m_open.value(id);
    if (!window) {
        const auto scene = m_scenes.constFind(id);
        if (scene == m_scenes.cend())
            return nullptr;
        window = scene->make();
        window->setParent(nullptr, Qt::Window);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(scene->title);
        if (scene->size)
            window->resize(*scene->size);
        else if (window->minimumSize() != window->maximumSize()) // a view that fixed its size keeps it
            fitToContent(*window);
        m_open.insert(id, window);
    }
    window->show();
    // Clears only the minimised bit, so a maximised or full-screen state survives.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
    return window;
}

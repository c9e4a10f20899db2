#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The program's single-instance windows by id. A window is made on first need, raised and
// activated when asked for again, and deleted when closed, so a closed window costs nothing and
// the next request makes it afresh.
class WindowRegistry : public QObject
{
    Q_OBJECT
public:
    struct Scene
    {
        QString title;
        std::function<QWidget*()> make;
        // Opening size of a resizable window, at most what its screen leaves; without one the
        // window is fixed to its content.
        std::optional<QSize> size;
        // The window takes the stored appearance (light, dark or the desktop's) and follows it.
        bool followsAppearance = false;
        // Escape closes the window (where nothing inside it takes the key).
        bool closesOnEscape = true;
    };

    using QObject::QObject;
    // Closes the windows still open.
    ~WindowRegistry() override;

    void add(const QString& id, Scene scene);
    // The open window of `id`, opened first if need be; null for an unknown id.
    QWidget* open(const QString& id);
    // The open window of `id`, or null.
    QWidget* window(const QString& id) const;

private:
    QHash<QString, Scene> m_scenes;
    QHash<QString, QPointer<QWidget>> m_open;
};

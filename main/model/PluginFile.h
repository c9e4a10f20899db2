#pragma once

#include <QPluginLoader>
#include <QString>

// One of the program's plugins, found by its path relative to the program, so an installed
// tree works wherever it was put.
class PluginFile
{
public:
    // `name` without folder and suffix ("zorvane-audio"). An unloadable plugin leaves the
    // process, with the libraries it brought, when unload() is called.
    PluginFile(const QString& name, bool unloadable);

    // The plugin's root object, loaded at need; none (with a warning) when it cannot be loaded.
    QObject* root();
    // Unloads the plugin; its root object and everything made by its code must be gone.
    void unload();
    bool isLoaded() const { return m_loader.isLoaded(); }

private:
    // Kept for the warning: the loader forgets a path that does not exist.
    const QString m_path;
    QPluginLoader m_loader;
    bool m_warned = false;
};

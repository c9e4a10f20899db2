/*
 * Wraps a QPluginLoader for a plugin whose path is built from the program's own folder. The plugin
 * is loaded on the first call to root(), and a failure to load is reported only once.
 */
#include "model/PluginFile.h"

#include <QCoreApplication>
#include <QFileInfo>

PluginFile::PluginFile(const QString& name, bool unloadable)
    : m_path(QCoreApplication::applicationDirPath() +
             QStringLiteral("/" ZORVANE_PLUGIN_DIR_FROM_PROGRAM "/") + name + QStringLiteral(".so"))
{
    m_loader.setFileName(m_path);
    // Qt keeps a plugin for the process's life unless told otherwise.
    if (unloadable)
        m_loader.setLoadHints({});
}

QObject* PluginFile::root()
{
    // instance() loads the file on first use and returns the same root object on later calls.
    if (QObject* root = m_loader.instance())
        return root;
    // root() may be called often; the flag keeps the warning to one per plugin.
    if (!m_warned) {
        m_warned = true;
        // When the file is missing, the message names the stored path itself instead of the
        // loader's error.
        qWarning("zorvane: %s unavailable: %s", qPrintable(QFileInfo(m_path).baseName()),
                 qPrintable(QFileInfo::exists(m_path) ? m_loader.errorString()
                                                      : m_path + QStringLiteral(" is missing")));
    }
    return nullptr;
}

void PluginFile::unload()
{
    // Unloading is skipped when the plugin was never loaded.
    if (m_loader.isLoaded())
        m_loader.unload();
}

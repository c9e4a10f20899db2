#include "model/PluginFile.h"

#include <QCoreApplication>
#include <QFileInfo>

PluginFile::PluginFile(const QString& name, bool unloadable)
{
    m_loader.setFileName(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/" ZORVANE_PLUGIN_DIR_FROM_PROGRAM "/") + name +
                         QStringLiteral(".so"));
    // Qt keeps a plugin for the process's life unless told otherwise.
    if (unloadable)
        m_loader.setLoadHints({});
}

QObject* PluginFile::root()
{
    if (QObject* root = m_loader.instance())
        return root;
    if (!m_warned) {
        m_warned = true;
        const QString path = m_loader.fileName();
        qWarning("zorvane: %s unavailable: %s", qPrintable(QFileInfo(path).baseName()),
                 qPrintable(QFileInfo::exists(path) ? m_loader.errorString()
                                                    : path + QStringLiteral(" is missing")));
    }
    return nullptr;
}

void PluginFile::unload()
{
    if (m_loader.isLoaded())
        m_loader.unload();
}

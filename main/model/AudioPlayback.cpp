#include "model/AudioPlayback.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

AudioPlayback* AudioPlayback::instance()
{
    // Found relative to the program, so an installed tree works wherever it was put.
    static AudioPlayback* const playback = []() -> AudioPlayback* {
        const QString path = QCoreApplication::applicationDirPath() +
                             QStringLiteral("/" ZORVANE_PLUGIN_DIR_FROM_PROGRAM "/zorvane-audio.so");
        if (!QFileInfo::exists(path)) {
            qWarning("zorvane: audio playback unavailable: %s is missing", qPrintable(path));
            return nullptr;
        }
        auto* loader = new QPluginLoader(path); // kept: the plugin stays for the process's life
        if (auto* found = qobject_cast<AudioPlayback*>(loader->instance()))
            return found;
        qWarning("zorvane: audio playback unavailable: %s", qPrintable(loader->errorString()));
        delete loader;
        return nullptr;
    }();
    return playback;
}

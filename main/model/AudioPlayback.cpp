#include "model/AudioPlayback.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPluginLoader>

AudioPlayback* AudioPlayback::instance()
{
    // Next to the program, else where the build put it (tests run from another folder).
    static AudioPlayback* const playback = []() -> AudioPlayback* {
        for (const QString& folder :
             {QCoreApplication::applicationDirPath(), QStringLiteral(ZORVANE_PLUGIN_DIR)}) {
            const QString path = folder + QStringLiteral("/zorvane-audio.so");
            if (!QFileInfo::exists(path))
                continue;
            auto* loader = new QPluginLoader(path); // kept: the plugin stays for the process's life
            if (auto* found = qobject_cast<AudioPlayback*>(loader->instance()))
                return found;
            qWarning("zorvane: audio playback unavailable: %s", qPrintable(loader->errorString()));
            delete loader;
        }
        return nullptr;
    }();
    return playback;
}

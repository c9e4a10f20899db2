#include "model/AudioPlayback.h"

#include "model/PluginFile.h"

AudioPlayback* AudioPlayback::instance()
{
    // Once loaded, Qt Multimedia stays for the process's life.
    static PluginFile plugin(QStringLiteral("zorvane-audio"), false);
    return qobject_cast<AudioPlayback*>(plugin.root());
}

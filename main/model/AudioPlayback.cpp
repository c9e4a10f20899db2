#include "model/AudioPlayback.h"

#include "model/PluginFile.h"

namespace {
AudioPlayback* replacement = nullptr;
} // namespace

AudioPlayback* AudioPlayback::instance()
{
    if (replacement)
        return replacement;
    // Once loaded, Qt Multimedia stays for the process's life.
    static PluginFile plugin(QStringLiteral("zorvane-audio"), false);
    return qobject_cast<AudioPlayback*>(plugin.root());
}

void AudioPlayback::setInstanceForTesting(AudioPlayback* playback)
{
    replacement = playback;
}

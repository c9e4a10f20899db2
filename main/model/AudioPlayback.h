#pragma once

#include "model/RecordingPlayer.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QtPlugin>
#include <memory>

// Playing recordings lives in a plugin (zorvane-audio), so the process loads Qt Multimedia and
// the sound stack behind it only when a recording is first played.
class AudioPlayback
{
public:
    virtual ~AudioPlayback() = default;
    // A player once the media stack has accepted `bytes`; none when it refused them or did not
    // judge them in time. Without a sound output a recording still loads and plays, silently.
    virtual QCoro::Task<std::unique_ptr<RecordingPlayer>> load(QByteArray bytes) = 0;

    // The plugin, loaded on first use; none when it cannot be loaded.
    static AudioPlayback* instance();
    // Puts `playback` in the plugin's place (none: the plugin again), e.g. to watch its players.
    static void setInstanceForTesting(AudioPlayback* playback);
};

#define AudioPlayback_iid "org.zorvane.AudioPlayback/1"
Q_DECLARE_INTERFACE(AudioPlayback, AudioPlayback_iid)

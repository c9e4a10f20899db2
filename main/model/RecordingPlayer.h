#pragma once

#include <chrono>

// One answering-machine recording, loaded from memory and ready to play.
class RecordingPlayer
{
public:
    virtual ~RecordingPlayer() = default;
    virtual void play() = 0;
    virtual void stop() = 0;
    // The length the media stack found in the recording.
    virtual std::chrono::milliseconds duration() const = 0;
};

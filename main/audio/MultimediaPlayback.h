#pragma once

#include "model/AudioPlayback.h"

#include <QObject>

// Audio playback with Qt Multimedia; the plugin's root object.
class MultimediaPlayback : public QObject, public AudioPlayback
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID AudioPlayback_iid)
    Q_INTERFACES(AudioPlayback)
public:
    QCoro::Task<std::unique_ptr<RecordingPlayer>> load(QByteArray bytes) override;
};

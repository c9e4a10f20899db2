#include "audio/MultimediaPlayback.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QCoro/QCoroSignal>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QUrl>

using namespace std::chrono_literals;

namespace {

// A recording that the media stack has not judged by then counts as refused.
constexpr auto loadLimit = 10s;

class MediaRecordingPlayer : public RecordingPlayer
{
public:
    explicit MediaRecordingPlayer(QMediaPlayer* player) : m_player(player) {}
    void play() override { m_player->play(); }
    void stop() override { m_player->stop(); }
    std::chrono::milliseconds duration() const override
    {
        return std::chrono::milliseconds(m_player->duration());
    }

private:
    std::unique_ptr<QMediaPlayer> m_player;
};

} // namespace

QCoro::Task<std::unique_ptr<RecordingPlayer>> MultimediaPlayback::load(QByteArray bytes)
{
    // Qt's GStreamer backend neither reports the length of a recording in memory nor plays it
    // without a sound server; the FFmpeg backend does both.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    auto* player = new QMediaPlayer;
    // The FFmpeg backend of Qt 6.4 hangs when it is given an output that has no device.
    if (!QMediaDevices::defaultAudioOutput().isNull())
        player->setAudioOutput(new QAudioOutput(player));
    auto* buffer = new QBuffer(player);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    player->setSourceDevice(buffer, QUrl(QStringLiteral("message.wav")));
    QPointer<QMediaPlayer> guard(player);
    const auto judged = [&guard] {
        return !guard || guard->error() != QMediaPlayer::NoError ||
               guard->mediaStatus() == QMediaPlayer::LoadedMedia ||
               guard->mediaStatus() == QMediaPlayer::InvalidMedia;
    };
    while (!judged()) {
        if (!co_await qCoro(player, &QMediaPlayer::mediaStatusChanged, loadLimit))
            break;
    }
    if (!guard)
        co_return std::unique_ptr<RecordingPlayer>();
    if (player->mediaStatus() != QMediaPlayer::LoadedMedia || player->error() != QMediaPlayer::NoError) {
        delete player;
        co_return std::unique_ptr<RecordingPlayer>();
    }
    co_return std::make_unique<MediaRecordingPlayer>(player);
}

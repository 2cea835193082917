// Qt Multimedia behind the tutorial's media control.

#include "guidance/MediaControl.h"

#include <QAudioOutput>
#include <QEventLoop>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoWidget>

namespace ov {
namespace {

class QtMediaControl : public MediaControl {
public:
    explicit QtMediaControl(bool video) : m_video(video)
    {
        m_player.setAudioOutput(&m_audio);
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &m_player,
                         [this](QMediaPlayer::Error, const QString& text) { m_error = text; });
    }

    bool open(const QString& path, QWidget* videoWindow) override
    {
        m_error.clear();
        if (m_video)
            if (auto* w = qobject_cast<QVideoWidget*>(videoWindow))
                m_player.setVideoOutput(w);
        m_player.setSource(QUrl::fromLocalFile(path));
        // Loading runs in the background; wait for its outcome, a few seconds at most.
        QEventLoop loop;
        QTimer timeout;
        timeout.setSingleShot(true);
        QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&m_player, &QMediaPlayer::mediaStatusChanged, &loop, [&](QMediaPlayer::MediaStatus s) {
            if (s != QMediaPlayer::LoadingMedia)
                loop.quit();
        });
        QObject::connect(&m_player, &QMediaPlayer::errorOccurred, &loop, &QEventLoop::quit);
        if (m_player.mediaStatus() == QMediaPlayer::LoadingMedia) {
            timeout.start(5000);
            loop.exec();
        }
        const QMediaPlayer::MediaStatus s = m_player.mediaStatus();
        if (m_player.error() != QMediaPlayer::NoError || s == QMediaPlayer::InvalidMedia || s == QMediaPlayer::NoMedia
            || s == QMediaPlayer::LoadingMedia) {
            if (m_error.isEmpty())
                m_error = s == QMediaPlayer::LoadingMedia ? QStringLiteral("The file took too long to open")
                                                          : QStringLiteral("The file cannot be played");
            m_player.setSource(QUrl());
            return false;
        }
        m_started = false;
        return true;
    }
    QString errorText() const override { return m_error; }
    qint64 length() const override { return m_player.duration(); }
    qint64 position() const override { return m_player.position(); }
    bool isStopped() const override
    {
        if (m_player.mediaStatus() == QMediaPlayer::EndOfMedia || m_player.error() != QMediaPlayer::NoError)
            return true;
        return m_started && m_player.playbackState() == QMediaPlayer::StoppedState;
    }
    PlayResult play() override
    {
        if (!m_video && QMediaDevices::audioOutputs().isEmpty())
            return PlayResult::NoOutput;
        m_player.setPosition(0);
        m_player.play();
        m_started = true;
        return m_player.error() == QMediaPlayer::NoError ? PlayResult::Playing : PlayResult::Failed;
    }
    void pause() override { m_player.pause(); }
    void resume() override { m_player.play(); }
    void seek(qint64 position) override { m_player.setPosition(position); }
    void stop() override { m_player.stop(); }
    void close() override
    {
        m_player.stop();
        m_player.setSource(QUrl());
        m_started = false;
    }

private:
    bool m_video;
    bool m_started = false;
    QMediaPlayer m_player;
    QAudioOutput m_audio;
    QString m_error;
};

MediaControlFactory& factory()
{
    static MediaControlFactory f;
    return f;
}

} // namespace

void setMediaControlFactory(MediaControlFactory f)
{
    factory() = std::move(f);
}

std::unique_ptr<MediaControl> makeMediaControl(bool video)
{
    if (factory())
        return factory()(video);
    return std::make_unique<QtMediaControl>(video);
}

} // namespace ov

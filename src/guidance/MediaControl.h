#pragma once
// What the tutorial needs of a media player: the part of a multimedia
// control that clsVideo and clsAudio drive. Positions and lengths are in
// milliseconds. The program uses Qt Multimedia; tests put in a fake.

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace ov {

enum class PlayResult { Playing, NoOutput, Failed };

class MediaControl {
public:
    virtual ~MediaControl() = default;
    // Opens the file; a clip shows in the window given. False with the
    // reason in errorText() when it cannot be opened.
    virtual bool open(const QString& path, QWidget* videoWindow) = 0;
    virtual QString errorText() const = 0;
    virtual qint64 length() const = 0;
    virtual qint64 position() const = 0;
    // True once playing has ended or was stopped.
    virtual bool isStopped() const = 0;
    // Plays from the start. NoOutput when there is no sound device to play
    // on; Failed with errorText() for any other reason.
    virtual PlayResult play() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void seek(qint64 position) = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
};

using MediaControlFactory = std::function<std::unique_ptr<MediaControl>(bool video)>;
// Tests put in their own; an empty function brings back Qt Multimedia.
void setMediaControlFactory(MediaControlFactory factory);
std::unique_ptr<MediaControl> makeMediaControl(bool video);

} // namespace ov

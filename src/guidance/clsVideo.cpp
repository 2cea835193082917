/*
 * Wraps a media control twice, once for clips shown in a window and once for sound alone, and adds
 * the open and paused state. A file must be opened before anything else has effect: until then
 * playing reports Failed, lengths and positions are 0, and the other commands do nothing. Both
 * classes follow the same pattern, so a change to one usually belongs in the other.
 */
#include "guidance/clsVideo.h"

namespace ov {

clsVideo::clsVideo(QWidget* videoWindow) : ocxVideo(makeMediaControl(true)), m_window(videoWindow) { }

bool clsVideo::OpenVideo(const QString& path)
{
    // Closing first lets one player be used for file after file and clears the paused state left
    // by the last one.
    CloseVideo();
    bOpen = ocxVideo->open(path, m_window);
    // Stays set until the next OpenVideo, since CloseVideo does not clear it.
    bError = !bOpen;
    return bOpen;
}

PlayResult clsVideo::PlayVideo()
{
    bPaused = false;
    return bOpen ? ocxVideo->play() : PlayResult::Failed;
}

void clsVideo::PauseVideo()
{
    if (!bOpen)
        return;
    // The control is not asked whether it is paused; bPaused alone decides, so each path that
    // starts or closes playback must reset it.
    if (bPaused)
        ocxVideo->resume();
    else
        ocxVideo->pause();
    bPaused = !bPaused;
}

void clsVideo::ResumeVideo()
{
    if (bOpen)
        ocxVideo->resume();
    bPaused = false;
}

void clsVideo::SeekVideo(qint64 position)
{
    if (bOpen)
        ocxVideo->seek(position);
}

void clsVideo::StopVideo()
{
    if (bOpen)
        ocxVideo->stop();
}

void clsVideo::CloseVideo()
{
    if (bOpen)
        ocxVideo->close();
    bOpen = false;
    bPaused = false;
}

qint64 clsVideo::length() const
{
    return bOpen ? ocxVideo->length() : 0;
}

qint64 clsVideo::position() const
{
    return bOpen ? ocxVideo->position() : 0;
}

bool clsVideo::isStopped() const
{
    // With nothing open the answer is true, so a wait for the end does not hang after a failed
    // open.
    return !bOpen || ocxVideo->isStopped();
}

QString clsVideo::errorText() const
{
    // Not guarded by bOpen, because the text is wanted just when opening has failed.
    return ocxVideo->errorText();
}

clsAudio::clsAudio() : ocxAudio(makeMediaControl(false)) { }

bool clsAudio::OpenAudio(const QString& path)
{
    CloseAudio();
    // Sound needs no window, hence the null pointer.
    bOpen = ocxAudio->open(path, nullptr);
    return bOpen;
}

PlayResult clsAudio::PlayAudio()
{
    bPaused = false;
    return bOpen ? ocxAudio->play() : PlayResult::Failed;
}

void clsAudio::PauseAudio()
{
    if (!bOpen)
        return;
    if (bPaused)
        ocxAudio->resume();
    else
        ocxAudio->pause();
    bPaused = !bPaused;
}

void clsAudio::ResumeAudio()
{
    if (bOpen)
        ocxAudio->resume();
    bPaused = false;
}

void clsAudio::SeekAudio(qint64 position)
{
    if (bOpen)
        ocxAudio->seek(position);
}

void clsAudio::StopAudio()
{
    if (bOpen)
        ocxAudio->stop();
}

void clsAudio::CloseAudio()
{
    if (bOpen)
        ocxAudio->close();
    bOpen = false;
    bPaused = false;
}

qint64 clsAudio::length() const
{
    return bOpen ? ocxAudio->length() : 0;
}

qint64 clsAudio::position() const
{
    return bOpen ? ocxAudio->position() : 0;
}

bool clsAudio::isStopped() const
{
    return !bOpen || ocxAudio->isStopped();
}

QString clsAudio::errorText() const
{
    return ocxAudio->errorText();
}

} // namespace ov

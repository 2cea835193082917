/*
 * Declares two players with matching methods, each the sole owner of its control and each keeping
 * its own open and paused flags. Owning the control through unique_ptr also means that a player
 * cannot be copied.
 */
#pragma once
// The tutorial's clip and narration players over one media control each.

#include "guidance/MediaControl.h"

#include <QString>

#include <memory>

class QWidget;

namespace ov {

class clsVideo {
public:
    explicit clsVideo(QWidget* videoWindow);
    bool OpenVideo(const QString& path);
    PlayResult PlayVideo();
    void PauseVideo(); // toggles
    void ResumeVideo();
    void SeekVideo(qint64 position);
    void StopVideo();
    void CloseVideo();
    qint64 length() const;
    qint64 position() const;
    bool isStopped() const;
    bool isOpen() const { return bOpen; }
    bool isPaused() const { return bPaused; }
    QString errorText() const;
    // True after an OpenVideo that failed; playing does not change it.
    bool bError = false;

private:
    std::unique_ptr<MediaControl> ocxVideo;
    // Not owned: it is handed to the control at each OpenVideo and so must still exist then.
    QWidget* m_window;
    bool bPaused = false;
    // Guards every call to the control except open and errorText.
    bool bOpen = false;
};

class clsAudio {
public:
    clsAudio();
    bool OpenAudio(const QString& path);
    PlayResult PlayAudio();
    void PauseAudio(); // toggles
    void ResumeAudio();
    void SeekAudio(qint64 position);
    void StopAudio();
    void CloseAudio();
    qint64 length() const;
    qint64 position() const;
    bool isStopped() const;
    bool isOpen() const { return bOpen; }
    bool isPaused() const { return bPaused; }
    QString errorText() const;

private:
    std::unique_ptr<MediaControl> ocxAudio;
    bool bPaused = false;
    bool bOpen = false;
};

} // namespace ov

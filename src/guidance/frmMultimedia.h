#pragma once
// The tutorial player: a 640 by 480 stage in the middle of a black screen,
// the map menu with a hot spot per module, and the modules' steps played
// one after another, driven by hot spots, buttons and keys.

#include "guidance/TutorialScript.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QSlider;

namespace ov {

class clsAudio;
class clsVideo;
class ScreenSaverInhibitor;

class frmMultimedia : public QWidget {
    Q_OBJECT
public:
    frmMultimedia();
    ~frmMultimedia() override;

    // Plays one module's steps, from the step to jump to when a jump is
    // under way. True when it ran to its end without a pending command.
    bool PlayScript(int module);
    void DisplayMenu();
    // "PAUSE", "END", "START", "PREV", "NEXT", "EXIT", "MENU".
    void Dispatch(const QString& command);
    // A click at a point of the stage (in stage pixels).
    void ClickStage(const QPoint& stagePoint);
    // Stops the media and hides the window; it goes once the player is done.
    void CloseTutorial();

    // The command mailbox: "EXIT", "MENU", "CONTINUE", "BACK", "NEXT" or
    // "PRINT"; a command is pending for the first five.
    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }
    bool commandPending() const;
    bool isClosed() const { return m_closed; }

    int XOffset = 0;
    int YOffset = 0;
    QString sVideoPath, sAudioPath, sMediaPath;
    QString currentModule; // empty while the menu shows
    QString mediaState; // "VIDEO", "AUDIO", "WAITFORCONTINUE" or empty
    int iCurrentSection = 0;
    bool bGotoFlag = false;
    bool menuMode = false;
    bool controlsHidden = false;

    QLabel* picStage = nullptr;
    QLabel* picHighlight = nullptr;
    QWidget* vidWindow = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnPause = nullptr;
    QPushButton* btnPlay = nullptr;
    QPushButton* btnNext = nullptr;
    QSlider* sldPosition = nullptr;

protected:
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOutStage();
    void showPicture(const QString& relativePath);
    void playStep(const TutorialStep& step);
    // Pause, Previous, Next and the slider while a step plays.
    void showPlayingControls(const TutorialStep& step);
    void playClip(const TutorialStep& step);
    void playNarration(const TutorialStep& step);
    void waitForContinue();
    void printList();
    void hideControls();
    void stopMedia();
    QString file(const QString& relativePath) const;

    std::unique_ptr<clsVideo> m_video;
    std::unique_ptr<clsAudio> m_audio;
    std::unique_ptr<ScreenSaverInhibitor> m_screenSaver;
    QString m_tag;
    QPixmap m_stage;
    QTimer m_highlightTimer;
    int m_highlightModule = 0;
    bool m_seeking = false;
    bool m_closed = false;
    bool m_silent = false;
};

// The player while it is loaded, else null.
frmMultimedia* TutorialWindow();

// The entry from start-up, the Help menu and the toolbar: module 1 to 14,
// or 0 to go on after the last module played (or show the menu). firstRun:
// the start sequence waits until the tutorial window has gone.
void StartTutorial(int module = 0, bool firstRun = false);

// How long a picture fades in and how often a playing step looks at its
// media, in milliseconds; tests make both short.
void setTutorialTimings(int fadeMs, int pollMs);

} // namespace ov

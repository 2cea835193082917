// The player runs its steps in nested event loops: a step waits for its
// media while the window keeps answering clicks and keys, which leave their
// command in the tag for the step to act on.

#include "guidance/frmMultimedia.h"

#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "guidance/clsVideo.h"
#include "guidance/frmPrintLists.h"
#include "platform/ScreenSaver.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopeGuard>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QVideoWidget>

namespace ov {
namespace {

// Length of the fade-in of a stage picture in milliseconds; zero or less shows the picture at
// once.
int& fadeMs()
{
    static int ms = 400;
    return ms;
}

// How long a waiting step sleeps between two looks at the tag, the closed flag and the slider, in
// milliseconds.
int& pollMs()
{
    static int ms = 30;
    return ms;
}

// The slider counts tenths of a second, so Previous restarts a clip once
// it has played for more than half a second.
constexpr qint64 kSliderUnitMs = 100;
constexpr int kRestartAfterUnits = 5;

// How many StartTutorial calls are under way. The window's own code is on
// the stack while they run, so a closed window is deleted only once the
// outermost of them is done.
int& playDepth()
{
    static int depth = 0;
    return depth;
}

// Counts by scope, so that every early return of StartTutorial() lowers the depth again.
struct PlayDepth {
    PlayDepth() { ++playDepth(); }
    ~PlayDepth() { --playDepth(); }
};

QPointer<frmMultimedia>& theWindow()
{
    static QPointer<frmMultimedia> w;
    return w;
}

// Lets the window work for the given time, or handles just the events already waiting when ms is
// zero or less. Clicks, keys and closing all run in here, so a caller must look at its state again
// afterwards.
void pump(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The tags that end the running step. PRINT is left out on purpose of the loops: while a list is
// being printed, the step goes on waiting.
const QStringList& pendingCommands()
{
    static const QStringList c = {QStringLiteral("EXIT"), QStringLiteral("MENU"), QStringLiteral("CONTINUE"),
                                  QStringLiteral("BACK"), QStringLiteral("NEXT")};
    return c;
}

QString lastModuleText()
{
    return ReadIni(QStringLiteral("Tutorial"), QStringLiteral("LastModule"));
}

void writeLastModule(int module)
{
    WriteIni(QStringLiteral("Tutorial"), QStringLiteral("LastModule"), QString::number(module));
}

} // namespace

void setTutorialTimings(int fade, int poll)
{
    fadeMs() = fade;
    pollMs() = poll;
}

frmMultimedia* TutorialWindow()
{
    return theWindow();
}

// Builds the stage with its controls hidden; showPicture() later makes the window visible. The
// video widget has to exist before clsVideo, which is given it to play in.
frmMultimedia::frmMultimedia()
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), m_screenSaver(std::make_unique<ScreenSaverInhibitor>())
{
    setObjectName(QStringLiteral("frmMultimedia"));
    setWindowTitle(QStringLiteral("The Orvane Tutorial"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFocusPolicy(Qt::StrongFocus);

    picStage = new QLabel(this);
    picStage->setObjectName(QStringLiteral("picStage"));
    picStage->setFixedSize(kStageWidth, kStageHeight);
    // A QLabel has no click signal, so clicks on the stage and on the highlight are picked up in
    // eventFilter().
    picStage->installEventFilter(this);
    auto* video = new QVideoWidget(picStage);
    video->setObjectName(QStringLiteral("vidWindow"));
    video->hide();
    vidWindow = video;
    picHighlight = new QLabel(picStage);
    picHighlight->setObjectName(QStringLiteral("picHighlight"));
    picHighlight->hide();
    picHighlight->installEventFilter(this);

    auto button = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QPushButton(picStage);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        // The buttons and the slider take no focus, so that keys keep going to the window and
        // reach keyReleaseEvent().
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(28, 28);
        b->hide();
        return b;
    };
    btnPrevious = button("btnPrevious", QStyle::SP_MediaSkipBackward, QStringLiteral("Previous"));
    btnPause = button("btnPause", QStyle::SP_MediaPause, QStringLiteral("Pause"));
    btnPlay = button("btnPlay", QStyle::SP_MediaPlay, QStringLiteral("Play"));
    btnNext = button("btnNext", QStyle::SP_MediaSkipForward, QStringLiteral("Next"));
    btnPrevious->move(47, 440);
    btnPause->move(76, 440);
    // Play lies exactly over Pause; Dispatch() shows one or the other.
    btnPlay->move(76, 440);
    btnNext->move(107, 440);
    sldPosition = new QSlider(Qt::Horizontal, picStage);
    sldPosition->setObjectName(QStringLiteral("sldPosition"));
    sldPosition->setFocusPolicy(Qt::NoFocus);
    sldPosition->setGeometry(135, 444, 300, 20);
    sldPosition->hide();
    connect(btnPrevious, &QPushButton::clicked, this, [this] { Dispatch(QStringLiteral("PREV")); });
    connect(btnNext, &QPushButton::clicked, this, [this] { Dispatch(QStringLiteral("NEXT")); });
    connect(btnPause, &QPushButton::clicked, this, [this] { Dispatch(QStringLiteral("PAUSE")); });
    // Both buttons send PAUSE; Dispatch() reads the player's state afterwards to choose which
    // button to show.
    connect(btnPlay, &QPushButton::clicked, this, [this] { Dispatch(QStringLiteral("PAUSE")); });
    // While the slider is dragged the playing step leaves it alone.
    connect(sldPosition, &QSlider::sliderPressed, this, [this] {
        const bool paused = (m_video && m_video->isPaused()) || (m_audio && m_audio->isPaused());
        sldPosition->setProperty("tag", paused ? QStringLiteral("STAY-PAUSE") : QStringLiteral("PAUSE-RUN"));
    });
    connect(sldPosition, &QSlider::sliderReleased, this, [this] {
        // Slider units back to milliseconds: a value of 25 seeks to 2500.
        const qint64 at = qint64(sldPosition->value()) * kSliderUnitMs;
        if (mediaState == QLatin1String("VIDEO")) {
            m_video->SeekVideo(at);
            m_video->ResumeVideo();
        } else if (mediaState == QLatin1String("AUDIO")) {
            m_audio->SeekAudio(at);
            m_audio->ResumeAudio();
        }
        btnPlay->hide();
        btnPause->setVisible(!controlsHidden);
        // Cleared last: an empty tag hands the slider back to the playing step, which then moves
        // it again.
        sldPosition->setProperty("tag", QString());
    });

    m_video = std::make_unique<clsVideo>(vidWindow);
    m_audio = std::make_unique<clsAudio>();
    m_highlightTimer.setInterval(500);
    connect(&m_highlightTimer, &QTimer::timeout, this,
            [this] { picHighlight->setVisible(!picHighlight->isVisible()); });

    const QString t = TutorialFolder();
    sVideoPath = sAudioPath = sMediaPath = t;
    layOutStage();
}

frmMultimedia::~frmMultimedia() = default;

// Covers the primary screen and centres the stage on it. A screen 200 pixels wider than the stage
// gives an XOffset of 100; on a smaller screen the offsets stay at 0 and the stage starts at the
// top left corner.
void frmMultimedia::layOutStage()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, kStageWidth, kStageHeight);
    setGeometry(area);
    XOffset = std::max(0, (area.width() - kStageWidth) / 2);
    YOffset = std::max(0, (area.height() - kStageHeight) / 2);
    picStage->move(XOffset, YOffset);
}

QString frmMultimedia::file(const QString& relativePath) const
{
    return FindTutorialFile(sMediaPath, relativePath);
}

bool frmMultimedia::commandPending() const
{
    return pendingCommands().contains(m_tag);
}

void frmMultimedia::hideControls()
{
    for (QWidget* w :
         {static_cast<QWidget*>(btnPause), static_cast<QWidget*>(btnPlay), static_cast<QWidget*>(btnPrevious),
          static_cast<QWidget*>(btnNext), static_cast<QWidget*>(sldPosition)})
        w->hide();
}

void frmMultimedia::stopMedia()
{
    m_video->StopVideo();
    m_audio->StopAudio();
}

// Puts a picture on the stage, hides the highlight and the clip window, and returns once the fade
// is over. Events are handled during the fade, so the window may have been closed by then.
void frmMultimedia::showPicture(const QString& relativePath)
{
    m_stage = QPixmap(file(relativePath));
    // A picture that cannot be read becomes a black stage, so that playClip() still has a pixmap
    // to copy from and to paint on.
    if (m_stage.isNull()) {
        m_stage = QPixmap(kStageWidth, kStageHeight);
        m_stage.fill(Qt::black);
    }
    picHighlight->hide();
    vidWindow->hide();
    picStage->setPixmap(m_stage);
    // The window first appears here, with its picture already set, so no empty stage is seen.
    if (!isVisible()) {
        showFullScreen();
        // No screen saver over a presentation; it comes back when the window goes.
        m_screenSaver->suspend(winId(), QStringLiteral("The Orvane tutorial is playing"));
    }
    if (fadeMs() > 0) {
        auto* effect = new QGraphicsOpacityEffect(picStage);
        picStage->setGraphicsEffect(effect);
        QPropertyAnimation fade(effect, "opacity");
        fade.setDuration(fadeMs());
        fade.setStartValue(0.0);
        fade.setEndValue(1.0);
        QEventLoop loop;
        connect(&fade, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
        fade.start();
        loop.exec();
        // Taking the effect off also deletes it, as the widget owns it.
        picStage->setGraphicsEffect(nullptr);
    } else {
        pump(0);
    }
}

// Plays the steps of one module. True tells StartTutorial() to go on with the next module; false
// means that it should stop and read the tag, or find the window closed.
bool frmMultimedia::PlayScript(int module)
{
    if (module < 1 || module > kTutorialModules) {
        ShowMessage(QStringLiteral("Invalid Module Selected: ") + QString::number(module));
        return true;
    }
    menuMode = false;
    m_highlightTimer.stop();
    if (commandPending())
        return true;
    currentModule = QString::number(module);
    for (const TutorialStep& step : ModuleSteps(module)) {
        if (commandPending() || m_closed)
            break;
        // After Back or Next, steps are passed over until the wanted number comes up. If this
        // module does not have it, the flag stays set and true is returned, so the search goes on
        // in the next module.
        if (bGotoFlag && step.number != iCurrentSection)
            continue;
        iCurrentSection = step.number;
        // Written at each step, so the map can highlight this module even when the play is broken
        // off.
        writeLastModule(module);
        bGotoFlag = false;
        playStep(step);
    }
    m_video->CloseVideo();
    m_audio->CloseAudio();
    writeLastModule(module);
    // The tag is left in place, because StartTutorial() decides by it where to go.
    if (m_tag == QLatin1String("MENU") || m_tag == QLatin1String("BACK") || m_tag == QLatin1String("NEXT"))
        return false;
    if (m_tag == QLatin1String("EXIT") || m_closed) {
        hide();
        return false;
    }
    m_tag.clear();
    // Reached when the last step of the last module has been played. StartTutorial(0) opens the
    // map whenever AutoPlay holds anything at all, so even the value False ends the automatic run
    // through the modules.
    if (module == kTutorialModules && iCurrentSection == kTutorialSteps && !bGotoFlag)
        WriteIni(QStringLiteral("Tutorial"), QStringLiteral("AutoPlay"), QStringLiteral("False"));
    return true;
}

// Opens the media before showing the picture, since the slider needs the length. A clip that
// cannot be opened ends the tutorial through the EXIT tag; a narration that cannot be opened is
// reported and the step goes on without it.
void frmMultimedia::playStep(const TutorialStep& step)
{
    const QString media = file(StepMediaPath(step));
    if (step.video) {
        if (!m_video->OpenVideo(media)) {
            ShowMessage(10024, {QFileInfo(media).fileName(), m_video->errorText()});
            m_tag = QStringLiteral("EXIT");
            return;
        }
    } else if (!m_silent && !m_audio->OpenAudio(media)) {
        ShowMessage(QStringLiteral("Audio Play Error: (") + QFileInfo(media).fileName() + QStringLiteral(") ")
                    + m_audio->errorText());
    }
    const qint64 length = step.video ? m_video->length() : m_audio->length();
    // The last slider value is one unit short of the end: 12500 ms gives 125 units and a range of
    // 0 to 124. An unknown or very short length gives 0 to 0.
    sldPosition->setRange(0, int(std::max<qint64>(0, length / kSliderUnitMs - 1)));
    sldPosition->setValue(0);
    showPicture(StepPicturePath(step));
    // Set before the step plays, because playClip(), playNarration(), Dispatch() and ClickStage()
    // all go by it.
    controlsHidden = step.waitForContinue;
    if (step.video)
        playClip(step);
    else
        playNarration(step);
}

void frmMultimedia::showPlayingControls(const TutorialStep& step)
{
    btnPause->show();
    btnPlay->hide();
    // The whole first module has no Previous button and the whole last module no Next button.
    btnPrevious->setVisible(step.module != 1);
    btnNext->setVisible(step.module != kTutorialModules);
    sldPosition->show();
}

// Plays a clip over its part of the stage and returns when it has ended or a command or closing
// breaks it off. The tag is left for PlayScript() to read.
void frmMultimedia::playClip(const TutorialStep& step)
{
    mediaState = QStringLiteral("VIDEO");
    if (!controlsHidden)
        showPlayingControls(step);
    vidWindow->setGeometry(step.clip);
    // The clip's window shows the background until its first frame.
    QPalette pal = vidWindow->palette();
    // The background is the part of the stage picture that the clip covers, so the clip window
    // does not show as a blank box before it plays.
    pal.setBrush(QPalette::Window, QBrush(m_stage.copy(step.clip)));
    vidWindow->setPalette(pal);
    vidWindow->setAutoFillBackground(true);
    vidWindow->show();
    vidWindow->raise();
    const QPixmap lastFrame = step.keepLastFrame ? QPixmap(file(StepLastFramePath(step))) : QPixmap();
    const QString clipName = QFileInfo(file(StepMediaPath(step))).fileName();
    const PlayResult started = m_video->PlayVideo();
    if (started != PlayResult::Playing) {
        ShowMessage(QStringLiteral("Video Play Error: (") + clipName + QStringLiteral(") ") + m_video->errorText());
    } else {
        while (!(m_video->isStopped() && !m_seeking)) {
            if (commandPending() || m_closed) {
                m_video->StopVideo();
                break;
            }
            // A tag on the slider means that the user is holding it; moving it now would pull it
            // out of their hand.
            if (sldPosition->property("tag").toString().isEmpty())
                sldPosition->setValue(int(m_video->position() / kSliderUnitMs));
            pump(pollMs());
        }
        if (step.keepLastFrame && !lastFrame.isNull() && !m_closed) {
            // The last frame is painted into the stage picture itself, so it stays visible when
            // the clip window is hidden below.
            QPainter p(&m_stage);
            p.drawPixmap(step.clip.topLeft(), lastFrame.scaled(step.clip.size()));
            p.end();
            picStage->setPixmap(m_stage);
        }
    }
    vidWindow->hide();
    m_video->CloseVideo();
    mediaState.clear();
}

// Plays the narration while the picture stands, then waits for Continue where the step asks for
// it. With no sound open, that wait is all that happens here.
void frmMultimedia::playNarration(const TutorialStep& step)
{
    mediaState = QStringLiteral("AUDIO");
    if (!controlsHidden)
        showPlayingControls(step);
    else
        hideControls();
    if (m_audio->isOpen()) {
        const PlayResult started = m_audio->PlayAudio();
        if (started == PlayResult::NoOutput) {
            ShowMessage(QStringLiteral("No audio output is available.  Either the sound card is not installed, or it "
                                       "is in use by another program.  The tutorial will continue, but without "
                                       "sound."));
            // From here on playStep() no longer opens audio, so the message is not repeated at
            // each step.
            m_silent = true;
        } else if (started == PlayResult::Failed) {
            ShowMessage(QStringLiteral("Audio Play Error: (") + QFileInfo(file(StepMediaPath(step))).fileName()
                        + QStringLiteral(") ") + m_audio->errorText());
        } else {
            while (!(m_audio->isStopped() && !m_seeking)) {
                if (commandPending() || m_closed) {
                    m_audio->StopAudio();
                    break;
                }
                if (sldPosition->property("tag").toString().isEmpty())
                    sldPosition->setValue(int(m_audio->position() / kSliderUnitMs));
                pump(pollMs());
            }
        }
        m_audio->CloseAudio();
    }
    mediaState.clear();
    // A command that broke off the narration also skips the wait, since the step is being left.
    if (step.waitForContinue && !commandPending() && !m_closed)
        waitForContinue();
}

// Holds the step until a command arrives or the window closes. The state lets Dispatch() accept
// commands although nothing is playing.
void frmMultimedia::waitForContinue()
{
    mediaState = QStringLiteral("WAITFORCONTINUE");
    while (!commandPending() && !m_closed)
        pump(pollMs());
    // CONTINUE has done its work and is removed, or PlayScript() would take it as a command
    // against the next step. The other tags stay for PlayScript().
    if (m_tag == QLatin1String("CONTINUE"))
        m_tag.clear();
    mediaState.clear();
}

// Carries out a command from a button or a key, going by mediaState. Commands that leave the step
// only set the tag, which the waiting loop sees at its next look. With no step playing or waiting,
// as on the map or during a fade, the command is dropped.
void frmMultimedia::Dispatch(const QString& command)
{
    const bool video = mediaState == QLatin1String("VIDEO");
    const bool audio = mediaState == QLatin1String("AUDIO");
    if (!video && !audio && mediaState != QLatin1String("WAITFORCONTINUE"))
        return;
    if (command == QLatin1String("PAUSE")) {
        if (video)
            m_video->PauseVideo();
        else if (audio)
            m_audio->PauseAudio();
        // Read after the call, so the buttons show what the player really did; both stay hidden in
        // a step without controls.
        const bool paused = (video && m_video->isPaused()) || (audio && m_audio->isPaused());
        btnPause->setVisible(!paused && !controlsHidden);
        btnPlay->setVisible(paused && !controlsHidden);
    } else if (command == QLatin1String("END")) {
        if (video) {
            // Goes to the last millisecond and lets the media run out, so the step ends in the
            // same way as one played through. A length of 0 seeks to 0.
            m_video->SeekVideo(std::max<qint64>(0, m_video->length() - 1));
            m_video->ResumeVideo();
        } else if (audio) {
            m_audio->SeekAudio(std::max<qint64>(0, m_audio->length() - 1));
            m_audio->ResumeAudio();
        }
        btnPause->hide();
        btnPlay->hide();
    } else if (command == QLatin1String("START")) {
        if (video) {
            m_video->SeekVideo(0);
            m_video->ResumeVideo();
        } else if (audio) {
            m_audio->SeekAudio(0);
            m_audio->ResumeAudio();
        }
    } else if (command == QLatin1String("PREV")) {
        // At slider value 6 the clip starts again; at 5 or less Previous goes back a step.
        // Narration has no restart and goes back at once.
        if (video && sldPosition->value() > kRestartAfterUnits)
            Dispatch(QStringLiteral("START"));
        else
            m_tag = QStringLiteral("BACK");
    } else if (command == QLatin1String("NEXT")) {
        m_tag = QStringLiteral("NEXT");
    } else if (command == QLatin1String("EXIT")) {
        // The tag is set before the window closes, so the loop still on the stack finds a reason
        // to end.
        m_tag = QStringLiteral("EXIT");
        stopMedia();
        CloseTutorial();
    } else if (command == QLatin1String("MENU")) {
        m_tag = QStringLiteral("MENU");
        stopMedia();
    }
}

// Shows the module map with the last played module blinking on it, then returns; what follows
// comes from clicks and keys.
void frmMultimedia::DisplayMenu()
{
    menuMode = true;
    m_highlightTimer.stop();
    bool ok = false;
    int last = lastModuleText().toInt(&ok);
    // A missing, unreadable or out-of-range entry falls back to the first module.
    if (!ok || last < 1 || last > kTutorialModules)
        last = 1;
    currentModule.clear();
    showPicture(MenuMapPath());
    const QPixmap highlight(file(MenuHighlightPath(last)));
    picHighlight->setPixmap(highlight);
    picHighlight->resize(highlight.isNull() ? QSize(0, 0) : highlight.size());
    picHighlight->move(MenuHotSpot(last).topLeft());
    m_highlightModule = last;
    // The highlight was hidden by showPicture(), so it first appears at the timer's first tick,
    // half a second from here.
    hideControls();
    m_highlightTimer.start();
}

// Handles a click in stage coordinates. On the map it starts a module or leaves; during a step it
// sets the tag, and the Continue and Print spots count just in steps that hide the controls.
void frmMultimedia::ClickStage(const QPoint& p)
{
    if (menuMode) {
        if (const int module = MenuModuleAt(p)) {
            // Runs the play inside this click and returns when it is over.
            StartTutorial(module);
        } else if (InHotSpot(kMenuExitSpot, p)) {
            stopMedia();
            CloseTutorial();
        }
        return;
    }
    if (InHotSpot(kPlayMenuSpot, p)) {
        m_tag = QStringLiteral("MENU");
        stopMedia();
    } else if (InHotSpot(kPlayExitSpot, p)) {
        m_tag = QStringLiteral("EXIT");
        stopMedia();
    } else if (controlsHidden && InHotSpot(kPlayContinueSpot, p)) {
        m_tag = QStringLiteral("CONTINUE");
    } else if (controlsHidden && InHotSpot(kPlayPrintSpot, p)) {
        printList();
    }
}

void frmMultimedia::printList()
{
    m_tag = QStringLiteral("PRINT");
    const QString list = file(ModuleListPath(currentModule.toInt()));
    // The print dialog has to be seen: the full-screen stage steps aside.
    hide();
    PrintListFile(list);
    // The window may have been closed while printing went on; showing it again would bring back a
    // closed tutorial.
    if (!m_closed) {
        showFullScreen();
        raise();
    }
    m_tag.clear();
}

// Closes once, however many routes lead here: Exit, Esc, the window's close event or the end of
// the play. The flag is set first, so the waiting loops end and later calls return at once.
void frmMultimedia::CloseTutorial()
{
    if (m_closed)
        return;
    m_closed = true;
    m_highlightTimer.stop();
    stopMedia();
    m_screenSaver->resume();
    hide();
    // With StartTutorial() still on the stack, its scope guard does the deleting when the
    // outermost call ends.
    if (playDepth() == 0)
        deleteLater();
}

void frmMultimedia::keyReleaseEvent(QKeyEvent* event)
{
    // A held key counts once, at its real release.
    if (event->isAutoRepeat())
        return;
    const QString command = TutorialKeyCommand(event->key());
    if (command.isEmpty())
        return;
    // On the map there is no step to act on, but Esc still leaves.
    if (menuMode && command == QLatin1String("EXIT")) {
        CloseTutorial();
        return;
    }
    Dispatch(command);
}

void frmMultimedia::closeEvent(QCloseEvent* event)
{
    if (!m_closed) {
        // The tag makes PlayScript() and its waiting loops treat this as an ordinary exit.
        m_tag = QStringLiteral("EXIT");
        CloseTutorial();
    }
    event->accept();
}

bool frmMultimedia::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            // The highlight lies over the map and takes the click itself, so it starts the module
            // it marks. Returning true keeps the release from being handled a second time.
            if (watched == picHighlight && menuMode) {
                StartTutorial(m_highlightModule);
                return true;
            }
            if (watched == picStage) {
                ClickStage(e->position().toPoint());
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Module 0 lets the settings choose between the map and the next module; a number starts there.
// Either way the play runs on through the following modules until a command ends it.
void StartTutorial(int module, bool firstRun)
{
    // Declared before the scope guard, so it is destroyed after it: the guard still sees a depth
    // of 1 in the outermost call.
    const PlayDepth depth;
    // The window closed during the play goes once nothing of it runs.
    const auto deleteClosed = qScopeGuard([] {
        if (playDepth() == 1 && theWindow() && theWindow()->isClosed())
            theWindow()->deleteLater();
    });
    const QString t = TutorialFolder();
    while (!FileExists(FindTutorialFile(t, QStringLiteral("Menus/main_map.bmp")))) {
        if (AskOkCancel(QStringLiteral("Insert the Orvane CD-ROM to view the tutorial.")) == PromptAnswer::Cancel)
            return;
        LoadDirectories();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A closed window is not used again; it is sent off for deletion and a new one takes its
    // place.
    if (theWindow() && theWindow()->isClosed()) {
        theWindow()->deleteLater();
        theWindow() = nullptr;
    }
    if (!theWindow())
        theWindow() = new frmMultimedia;
    // The play handles events, so the window may be gone after any step; this pointer then reads
    // null and is tested before use.
    QPointer<frmMultimedia> w = theWindow();
    w->sVideoPath = w->sAudioPath = w->sMediaPath = TutorialFolder();
    QApplication::restoreOverrideCursor();

    int start = module;
    if (module == 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (screen && screen->depth() <= 4)
            ShowMessage(10002);
        if (!ReadIni(QStringLiteral("Tutorial"), QStringLiteral("AutoPlay")).isEmpty()) {
            w->DisplayMenu();
            return;
        }
        // With 3 as the last module the play starts at 4. A missing entry reads as 0 and gives 1.
        start = lastModuleText().toInt() + 1;
        // Past the last module there is nothing to go on with: from the top.
        if (start < 1 || start > kTutorialModules)
            start = 1;
    } else {
        WriteIni(QStringLiteral("Tutorial"), QStringLiteral("AutoPlay"), QStringLiteral("False"));
    }
    // A tag left from an earlier play would end this one before its first step.
    w->setTag(QString());

    for (int m = start; m <= kTutorialModules; ++m) {
        if (!w || w->isClosed())
            return;
        if (w->PlayScript(m))
            continue;
        if (!w)
            return;
        const QString tag = w->tag();
        if (tag == QLatin1String("MENU")) {
            w->setTag(QString());
            w->DisplayMenu();
            // On the first run the caller is held until the map is left; otherwise the map stays
            // open and this returns.
            if (firstRun)
                while (w && !w->isClosed() && w->isVisible())
                    pump(pollMs());
            return;
        }
        if (tag == QLatin1String("BACK") || tag == QLatin1String("NEXT")) {
            // From step 12, BACK asks for 11 and NEXT for 13; PlayScript() then passes over the
            // steps before it, across module borders.
            w->iCurrentSection += tag == QLatin1String("BACK") ? -1 : 1;
            w->bGotoFlag = true;
            w->setTag(QString());
            m = 0; // from module 1 again, to the step asked for
            continue;
        }
        // What remains is EXIT or a window already closed, and closing twice does no harm.
        w->CloseTutorial();
        return;
    }
    if (w)
        w->CloseTutorial();
}

} // namespace ov

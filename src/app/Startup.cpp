#include "app/Startup.h"

#include "data/DatabasePassword.h"
#include "data/NewDatabase.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/ProgramExit.h"
#include "data/access/Recordsets.h"
#include "engine/Dao.h"
#include "data/lifecycle/CloseDatabase.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "platform/ProgramDir.h"
#include "platform/RecentDocuments.h"
#include "platform/RunOnce.h"
#include "platform/SingleInstance.h"
#include "platform/SystemMetrics.h"
#include "base/DateText.h"
#include "app/frmMain.h"
#include "app/frmSplash.h"
#include "ui/MainWindowParts.h"
#include "common/EventSound.h"
#include "common/Files.h"
#include "common/Log.h"
#include "common/Messages.h"
#include "ui/OpenWindows.h"
#include "common/Settings.h"
#include "common/SettingsLocation.h"
#include "ui/WindowMemory.h"
#include "ui/WidgetServices.h"
#include "ui/QtPrompter.h"
#include "ui/HelpViewer.h"
#include "browser/Search.h"
#include "ui/calendar/frmCalendar.h"
#include "browser/frmBrowser.h"
#include "lists/ListWindows.h"
#include "app/dlgPickDirectory.h"
#include "app/dlgPreferences.h"
#include "app/MainCommands.h"
#include "guidance/TutorialScript.h"
#include "guidance/dlgTips.h"
#include "guidance/frmGettingStarted.h"
#include "app/EndSignals.h"
#include "app/UnattendedPrompter.h"
#include "common/Hourglass.h"
#include "filing/Containers.h"
#include "filing/FilingEvents.h"
#include "lists/frmLocList.h"
#include "wizards/dlgLocationWiz.h"
#include "wizards/WizardWindow.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <future>
#include <memory>
#include <utility>

namespace ov {

namespace {

bool& shuttingDown()
{
    static bool flag = false;
    return flag;
}

std::unique_ptr<frmMain>& ownedMainWindow()
{
    static std::unique_ptr<frmMain> w;
    return w;
}

std::unique_ptr<SingleInstance>& instanceGuard()
{
    static std::unique_ptr<SingleInstance> guard;
    return guard;
}

bool& startSequenceDone()
{
    static bool done = false;
    return done;
}

QString& pendingHandOver()
{
    static QString path;
    return path;
}

// --- The end asked for by a signal ----------------------------------------

// How long the end waits for the windows the user had open to go and for a
// command at work to finish before it shuts down over them; a session
// manager ends a program that takes much longer by force.
constexpr int kEndWaitMs = 10000;
constexpr int kEndRetryMs = 20;

struct SignalEnd {
    bool requested = false;
    QDeadlineTimer deadline;
    // Stands in front of the program's prompter from the signal on.
    std::unique_ptr<UnattendedPrompter> prompter;
};

SignalEnd& signalEnd()
{
    static SignalEnd end;
    return end;
}

// From now on nothing waits for an answer: every box is answered at once.
void answerWithoutUser()
{
    SignalEnd& end = signalEnd();
    if (!end.prompter) {
        end.prompter = std::make_unique<UnattendedPrompter>(prompter());
        installPrompter(end.prompter.get());
    }
    end.prompter->setUnattended(true);
}

void stopAnsweringWithoutUser()
{
    SignalEnd& end = signalEnd();
    if (!end.prompter)
        return;
    // Put back only while still in front: whoever installed another since
    // has put back their own.
    if (hasPrompter() && &prompter() == end.prompter.get())
        installPrompter(&end.prompter->shown());
    end.prompter.reset();
}

// The modal window on top goes as its Cancel or Esc would make it go. A
// wizard's entries are given up without its question whether to.
void giveUpModalWindow(QWidget* modal)
{
    if (auto* wizard = qobject_cast<WizardWindow*>(modal)) {
        wizard->WizData.bIsDirty = false;
        static_cast<QDialog*>(wizard)->reject();
        return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // Its close answers with the box's Esc button (No, Cancel, OK).
        if (box->close())
            return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
        return;
    }
    modal->close();
}

void continueSignalEnd()
{
    if (isShuttingDown())
        return;
    const auto again = [] { QTimer::singleShot(kEndRetryMs, qApp, [] { continueSignalEnd(); }); };
    const bool late = signalEnd().deadline.hasExpired();
    if (QWidget* modal = QApplication::activeModalWidget(); modal && !late) {
        giveUpModalWindow(modal);
        again();
        return;
    }
    // The start sequence and a command at work (its busy pointer up) are let
    // finish: closing the database under them would leave their work half done.
    if ((!startSequenceDone() || HourglassStack().depth() > 0) && !late) {
        again();
        return;
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // The frame's close, as the user's click on its close box: the window's
    // place and size are kept, then ShutDown.
    if (frmMain* w = mainWindow(); w && !late)
        w->close();
    if (!isShuttingDown())
        ShutDown();
}

// The main window to the front, and above it the box or dialog the user has
// still to answer (without a window manager nothing else keeps it on top).
void bringProgramForward()
{
    if (frmMain* w = mainWindow())
        w->bringToFront();
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a), fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

void processPendingEvents()
{
    QCoreApplication::processEvents();
}

// The reminder count at start: items due today or earlier, the Trash left out.
void CountReminders()
{
    if (!isDatabaseOpen() || !Options::isOn(options().CountActionItemsOnStartup))
        return;
    const QString where = SubstituteArgs(QStringLiteral(" WHERE Items.ActionDate <= #<%># AND Items.LocID <> <%>"),
                                         {formatShortDate(today()), kTrashLocID});
    auto rs = OpenSnapshot(QStringLiteral("SELECT Count(*) As C From Items ") + where);
    if (!rs)
        return;
    const qint64 count = rs->EOF_() ? 0 : rs->value(QStringLiteral("C")).toLongLong();
    rs->Close();
    if (count > 0) {
        PlayEventSound(QStringLiteral("OverdueActionItems"));
        ShowMessage(10001, {count});
    }
}

// A database with no location but the Trash asks to set up locations: the
// location list opens and its New command runs the location wizard, as often
// as the user wants another.
void OfferFirstLocations(frmMain* mainWin)
{
    HideSplash();
    if (AskYesNo(10050) == PromptAnswer::Yes) {
        ShowLocationList();
        do {
            if (frmLocList* list = locationListWindow())
                list->runCommand(0);
            else
                ShowLocationWizard(std::nullopt, mainWin);
        } while (AskYesNo(QStringLiteral("Would you like to add another location?")) == PromptAnswer::Yes);
    }
    mainWin->SetMenusDatabaseOpen();
}

void installProgramWideHandlers(frmMain* mainWin)
{
    setShutDownHandler([] { ShutDown(); });
    // Ends at once: running the destructors of the windows while Qt still
    // runs them would crash on the way out.
    setProgramExitHandler([](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    });
    setStatusTextHook([mainWin](const QString& text) { mainWin->setStatusText(text); });
}

// The database to open at start: the one named on the command line, else
// the last one.
QString startDatabasePath(const QString& commandLine)
{
    return commandLine.isEmpty() ? ReadIni(QStringLiteral("Files"), QStringLiteral("LastDB")) : commandLine;
}

// An encrypted file costs one key derivation per run (the file format's
// 64,000 rounds, tens of milliseconds). It runs on a worker thread while the
// main window is set up and shown, and the open finds the key made (the
// engine's key cache is shared between threads under a lock; the start
// sequence opens no database before its step 20 in any case).
class KeyWarmUp {
public:
    KeyWarmUp() = default;
    KeyWarmUp(const KeyWarmUp&) = delete;
    KeyWarmUp& operator=(const KeyWarmUp&) = delete;
    ~KeyWarmUp() { wait(); }

    void start(const QString& path)
    {
        if (!FileExists(path))
            return;
        const QString file = QFileInfo(path).absoluteFilePath();
        // The password is read here: the secret store belongs to this thread.
        m_task = std::async(std::launch::async,
                            [file, password = DatabasePassword()] { dao::PrepareFileKey(file, password); });
    }
    void wait()
    {
        if (m_task.valid())
            m_task.wait();
    }

private:
    std::future<void> m_task;
};

bool runStartSequence(const QString& commandLine, const StartupOptions& startOptions, int& exitCode)
{
    exitCode = 0;
    // The settings file beside the program. The log path ([Files] LogFile,
    // else beside the program) is part of the Directories record.
    setIniFilePath(DefaultIniFilePath(programDir(), QStringLiteral("orvdesk")));

    // The main window, still hidden.
    ownedMainWindow() = std::make_unique<frmMain>();
    frmMain* mainWin = ownedMainWindow().get();
    InstallFastFindBoxFilter(mainWin->cboFastFind());

    // One instance per user: a later one hands over to the first and ends
    // without touching the settings file or a database.
    // The file this instance was given goes over to the running one, which
    // asks before it closes its own database.
    QString guardProblem;
    if (startOptions.singleInstance) {
        instanceGuard() = std::make_unique<SingleInstance>(QString::fromLatin1(ApplicationTitle));
        instanceGuard()->setFileToHandOver(HandOverPath(commandLine));
        if (!instanceGuard()->start()) {
            mainWin->setWindowTitle(QStringLiteral("... duplicate instance."));
            return false;
        }
        guardProblem = instanceGuard()->guardProblem();
        QObject::connect(instanceGuard().get(), &SingleInstance::activationRequested, mainWin,
                         [] { bringProgramForward(); });
        QObject::connect(instanceGuard().get(), &SingleInstance::openRequested, mainWin,
                         [](const QString& path) { OpenHandedOverFile(path); });
    }
    installProgramWideHandlers(mainWin);

    // The settings file, written with its defaults on a first run.
    if (QFileInfo::exists(IniFilePath())) {
        FirstRunMarker() = ReadIni(QStringLiteral("StartUp"), QStringLiteral("FirstTime"));
        if (FirstRunMarker().isEmpty())
            WriteDefaultSettings();
    } else {
        ShowMessage(10018, {IniFilePath()});
        WriteDefaultSettings();
        FirstRunMarker().clear();
    }
    // The options, and the key of the database to open derived meanwhile.
    LoadOptions();
    KeyWarmUp keyWarmUp;
    if (commandLine != QLatin1String(MakeEmptySwitch))
        keyWarmUp.start(startDatabasePath(commandLine));
    WriteIni(QStringLiteral("Defines"), QStringLiteral("MULTI_USER"), QStringLiteral("0"));
    WriteIni(QStringLiteral("Defines"), QStringLiteral("ADMIN"), QStringLiteral("0"));

    // The slow-machine indicator is compared for equality, not by bits.
    switch (slowMachineIndicator()) {
    case 1: WarnOnce(10055); break;
    case 2: WarnOnce(10056); break;
    default: break;
    }

    // The splash, the folders, the screen check.
    ShowSplash();
    LoadDirectories();
    CheckScreenResolution();
    if (!guardProblem.isEmpty())
        WriteLog(QStringLiteral("No single-instance hand-over in this run: ") + guardProblem);

    // The tutorial plays by itself at the first start, until it has been
    // seen once ([Tutorial] AutoPlay is set then). Where its media set is
    // not installed there is nothing to play, and no start asks for it.
    if (commandLine != QLatin1String(MakeEmptySwitch) && TutorialInstalled()
        && ReadIni(QStringLiteral("Tutorial"), QStringLiteral("AutoPlay")).isEmpty()) {
        TutorialAutoplay() = true;
        HideSplash();
        ShowMessage(10015);
        RunTutorial(1);
        TutorialAutoplay() = false;
    }

    // The engine's default workspace.
    if (!dao::Workspaces(0)) {
        ErrorMessage(10034);
        HideSplash();
        exitCode = 1;
        return false;
    }

    // The main window shown where it stood, in the start-up menu state.
    mainWin->SetMenusStartUp();
    RestoreWindowPosition(mainWin, QStringLiteral("MainWindow"));
    RestoreWindowSize(mainWin, QStringLiteral("MainWindow"));
    mainWin->show();
    processPendingEvents();
    if (mainWin->isMinimized())
        mainWin->showMaximized();

    // From here on the engine's keys are used.
    keyWarmUp.wait();
    if (commandLine == QLatin1String(MakeEmptySwitch)) {
        exitCode = MakeEmptyDatabase(QDir::currentPath());
        HideSplash();
        return false;
    }

    // The database named on the command line, else the last one. A
    // program that is to end already opens none.
    QString path = startDatabasePath(commandLine);
    if (endSignalReceived()) {
        HideSplash();
        mainWin->SetMenusNoDatabase();
    } else if (FileExists(path)) {
        if (OpenDatabaseFile(path)) {
            RepaintSplash();
        } else {
            HideSplash();
            mainWin->SetMenusNoDatabase();
        }
    } else {
        HideSplash();
        if (!path.isEmpty())
            ShowMessage(10049, {path});
        mainWin->SetMenusNoDatabase();
    }

    // An empty database asks for its first locations; any other reopens the
    // child windows open at the last exit.
    if (isDatabaseOpen()) {
        if (OnlyTrashLocation()) {
            OfferFirstLocations(mainWin);
        } else {
            if (Options::isOn(options().ShowStartupTips))
                LoadGettingStarted();
            RestoreOpenWindows(programRestorableWindows());
            HideSplash();
            mainWin->SetMenusDatabaseOpen();
            processPendingEvents();
        }
    }
    HideSplash();

    // A first run without a database says how to begin; then the
    // getting-started page (modal on a first run), or else the tips.
    if (FirstRunMarker().isEmpty() && !isDatabaseOpen())
        ShowMessage(10051);
    if (Options::isOn(options().ShowStartupTips)) {
        ShowGettingStarted(FirstRunMarker().isEmpty());
        processPendingEvents();
    }
    HideSplash();
    if (!Options::isOn(options().ShowStartupTips) && options().ShowTips == -1)
        ShowTips();

    // The items due, and the one-time notes.
    CountReminders();
    WarnOnce(10023);

    // A file handed over while the sequence ran is opened now that it is done.
    startSequenceDone() = true;
    if (!pendingHandOver().isEmpty())
        OpenHandedOverFile(std::exchange(pendingHandOver(), QString()));
    return true;
}

} // namespace

QString& FirstRunMarker()
{
    static QString marker;
    return marker;
}

const QString& OpenContainerText()
{
    static const QString text = QStringLiteral("(open)");
    return text;
}

bool& TutorialAutoplay()
{
    static bool flag = false;
    return flag;
}

QString CommandLineText(const QStringList& arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString DefaultIniFilePath(const QString& programDirectory, const QString& programBaseName)
{
    return SettingsFilePathFor(programDirectory, programBaseName);
}

int MakeEmptyDatabase(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(EmptyDatabaseName));
    if (!CreateDatabaseSchema(path))
        return 1;
    if (!InitializeNewDatabase(path)) {
        QFile::remove(path);
        return 1;
    }
    return 0;
}

bool StartUp(const QString& commandLine, const StartupOptions& startOptions, int& exitCode)
{
    try {
        return runStartSequence(commandLine, startOptions, exitCode);
    } catch (const std::exception& e) {
        // Nothing below throws on purpose; whatever does ends the run plainly.
        if (frmMain* w = mainWindow())
            w->HideAllWindows();
        HideSplash();
        ShowMessage(QStringLiteral("Untrapped Error: 0, ") + QString::fromLocal8Bit(e.what()));
        exitCode = 1;
        return false;
    }
}

void ShutDown()
{
    if (shuttingDown())
        return;
    shuttingDown() = true;
    frmMain* mainWin = mainWindow();
    CloseHelp();
    if (mainWin) {
        SaveWindowZOrder(mainWin);
        mainWin->HideAllWindows();
    }
    if (isDatabaseOpen()) {
        CloseDatabase();
        dao::Err().Clear(); // the program ends whatever the close met
    }
    if (mainWin)
        mainWin->Unload();
    HideSplash();
    // Quit the event loop when one runs. Without one (a shut-down asked for
    // during start-up, or a test) exit() would leave Qt's quit flag set and
    // make every later dialog return at once; Main checks isShuttingDown().
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

bool isShuttingDown()
{
    return shuttingDown();
}

void SessionEnding()
{
    if (frmMain* w = mainWindow()) {
        SaveWindowSize(w, QStringLiteral("MainWindow"));
        SaveWindowPosition(w, QStringLiteral("MainWindow"));
    }
    if (ReadIni(QStringLiteral("AppOptions"), QStringLiteral("AutoReStart")) == QLatin1String("-1"))
        RunOnce::set(QString::fromLatin1(ApplicationTitle), QCoreApplication::applicationFilePath());
    // In memory only: the settings file keeps its value.
    options().PromptForBackup = 0;
    ShutDown();
}

void EndOnSignal(int signalNumber)
{
    SignalEnd& end = signalEnd();
    if (end.requested || isShuttingDown())
        return;
    end.requested = true;
    end.deadline = QDeadlineTimer(kEndWaitMs);
    // In memory only, as at the end of a session: no backup question.
    options().PromptForBackup = 0;
    answerWithoutUser();
    WriteLog(QStringLiteral("Signal %1: the program ends.").arg(signalNumber));
    QTimer::singleShot(0, qApp, [] { continueSignalEnd(); });
}

QString HandOverPath(const QString& commandLine)
{
    if (commandLine.isEmpty() || commandLine == QLatin1String(MakeEmptySwitch))
        return QString();
    const QFileInfo fi(commandLine);
    return fi.isFile() ? fi.absoluteFilePath() : QString();
}

void OpenHandedOverFile(const QString& path)
{
    // Checked again here: the file may have gone since it was sent.
    if (!SingleInstance::isAcceptableHandOver(path) || isShuttingDown())
        return;
    if (!startSequenceDone()) {
        pendingHandOver() = path;
        return;
    }
    bringProgramForward();
    if (isDatabaseOpen() && sameFile(path, CurrentDatabasePath()))
        return;
    // A dialog still open may work on the open database: it is not pulled
    // away from under it.
    if (QApplication::activeModalWidget()) {
        ShowMessage(QStringLiteral("Orvane was asked to open '<%>', but a dialog is open. Finish it, then open the "
                                   "file again."),
                    {path});
        return;
    }
    if (isDatabaseOpen()
        && AskYesNo(QStringLiteral("Orvane was asked to open '<%>'.\n\nClose '<%>' and open it?"),
                    {path, CurrentDatabasePath()})
               != PromptAnswer::Yes)
        return;
    if (!OpenExistingDatabaseFile(path))
        return;
    addRecentDocument(path);
    if (frmMain* w = mainWindow())
        w->SetMenusDatabaseOpen();
    ShowBrowserForm();
}

void ResetStartupState()
{
    if (frmMain* w = mainWindow())
        w->closeFromCode();
    ownedMainWindow().reset();
    instanceGuard().reset();
    startSequenceDone() = false;
    pendingHandOver().clear();
    shuttingDown() = false;
    FirstRunMarker().clear();
    TutorialAutoplay() = false;
    setShutDownHandler({});
    setProgramExitHandler({});
    setStatusTextHook({});
    stopAnsweringWithoutUser();
    signalEnd().requested = false;
}

void ConfigureApplication()
{
    QApplication::setApplicationName(QStringLiteral("orvdesk"));
    // No display name: the X11 and Wayland platforms would append it to every
    // window title ("Find — Orvane"); the captions already say what they are.
    QApplication::setQuitOnLastWindowClosed(false);
}

RestorableWindows programRestorableWindows()
{
    RestorableWindows windows = browserRestorableWindows();
    for (RestorableWindow& w : listRestorableWindows())
        windows.push_back(std::move(w));
    return windows;
}

void InstallWindowServices()
{
    installHelpViewer();
    setFindDialogHook([](bool topmost) { SetFindDialogTopmost(topmost); });
    // The rule runs inside its transaction: paint and timers only, no input
    // that could start another command meanwhile.
    QObject::disconnect(&filingNotifier(), &FilingNotifier::longWorkStep, qApp, nullptr);
    QObject::connect(&filingNotifier(), &FilingNotifier::longWorkStep, qApp,
                     [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

void InstallProgramServices(QtPrompter& qtPrompter)
{
    installPrompter(&qtPrompter);
    installCalendarDatePicker(qtPrompter);
    InstallWidgetServices();
    InstallWindowServices();
    installDirectoryPicker(qtPrompter);
    setSplashHooks(
        [] {
            const bool shown = SplashVisible();
            HideSplash();
            return shown;
        },
        [] { ShowSplash(); });
}

int Main(int argc, char** argv)
{
    // Before anything else: a signal from here on ends the program in order.
    installEndSignals();
    QApplication app(argc, argv);
    ConfigureApplication();
    deliverEndSignalsTo([](int signalNumber) { EndOnSignal(signalNumber); });

    QtPrompter qtPrompter;
    InstallProgramServices(qtPrompter);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &app, [](QSessionManager&) { SessionEnding(); });

    int exitCode = 0;
    if (!StartUp(CommandLineText(QCoreApplication::arguments()), StartupOptions(), exitCode)) {
        ResetStartupState();
        return exitCode;
    }
    if (isShuttingDown()) { // something during start-up asked to end
        ResetStartupState();
        return 0;
    }
    const int rc = QApplication::exec();
    ResetStartupState();
    uninstallEndSignals();
    return rc;
}

} // namespace ov

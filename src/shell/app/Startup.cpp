/*
 * Runs the main program from setup to exit. Main() installs the prompter, help and splash hooks,
 * sets the settings path, creates the hidden main window and then checks for a running instance
 * before it shows anything. After that it either makes an empty database and returns, or enters
 * the event loop, which ShutDown() ends. The current database path and first-run marker are
 * process-wide values handed out by reference.
 */
#include "shell/app/Startup.h"

#include "db/NewDatabase.h"
#include "platform/ProgramDir.h"
#include "platform/SingleInstance.h"
#include "shell/app/frmMain.h"
#include "shell/app/frmSplash.h"
#include "shell/common/Messages.h"
#include "shell/common/OpenWindows.h"
#include "shell/help/HelpViewer.h"
#include "shell/common/Settings.h"
#include "shell/dialogs/QtPrompter.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <memory>

namespace ov {

namespace {
bool& shuttingDown()
{
    // Never reset: once a shutdown has begun, it holds until the process ends.
    static bool flag = false;
    return flag;
}
} // namespace

QString& CurrentDatabasePath()
{
    static QString path;
    return path;
}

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

QString CommandLineText(const QStringList& arguments)
{
    // Drops the program name and joins the rest with blanks, so argument boundaries are lost: "a
    // b" and "c" give "a b c".
    return arguments.mid(1).join(QLatin1Char(' '));
}

QString DefaultIniFilePath(const QString& programDirectory, const QString& programBaseName)
{
    const QString name = programBaseName + QStringLiteral(".ini");
    const QFileInfo dir(programDirectory);
    // A program directory that is missing or read-only sends the settings file to the user's
    // configuration folder instead.
    if (dir.isDir() && dir.isWritable())
        return QDir(programDirectory).filePath(name);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QDir().mkpath(config + QStringLiteral("/orvane"));
    return config + QStringLiteral("/orvane/") + name;
}

// The result serves as the process exit code: 0 for success, 1 for failure.
int MakeEmptyDatabase(const QString& folder)
{
    const QString path = QDir(folder).filePath(QString::fromLatin1(EmptyDatabaseName));
    if (!CreateDatabaseSchema(path))
        return 1;
    if (!InitializeNewDatabase(path)) {
        // A database with a schema but no initial content must not stay behind.
        QFile::remove(path);
        return 1;
    }
    return 0;
}

void ShutDown()
{
    if (shuttingDown())
        return;
    // Set before any window closes, so that a close handler calling ShutDown() again returns at
    // once.
    shuttingDown() = true;
    CloseHelp();
    // Unload every window but the main window, then the main window itself.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (w != mainWindow() && w->isVisible())
            w->close();
    }
    HideSplash();
    if (frmMain* w = mainWindow())
        w->closeFromCode();
    // Needed because Main() turns off quitting on the last closed window; closing them all would
    // leave the event loop running.
    QCoreApplication::exit(0);
}

bool isShuttingDown() { return shuttingDown(); }

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orvdesk"));
    QApplication::setApplicationDisplayName(QString::fromLatin1(ProductName));
    QApplication::setQuitOnLastWindowClosed(false);

    // Lives on the stack of Main(), so the installed pointer stays valid for the whole event loop.
    QtPrompter qtPrompter;
    installPrompter(&qtPrompter);
    installHelpViewer();
    setSplashHooks(
        [] {
            // Visibility has to be read before hiding, or the hook would report false each time.
            const bool shown = SplashVisible();
            HideSplash();
            return shown;
        },
        [] { ShowSplash(); });
    setSplashHider([] { HideSplash(); });

    const QString commandLine = CommandLineText(QCoreApplication::arguments());

    // Settings file beside the program.
    setIniFilePath(DefaultIniFilePath(programDir(), QFileInfo(QCoreApplication::applicationFilePath()).baseName()));

    // The main window, still hidden.
    auto mainWin = std::make_unique<frmMain>();

    // One instance per user: a second one hands over to the first and ends
    // without touching the settings file or a database.
    SingleInstance instance(QString::fromLatin1(ApplicationTitle));
    if (!instance.start()) {
        // The running instance has been asked to come to the front.
        QApplication::setApplicationDisplayName(QStringLiteral("... duplicate instance."));
        mainWin->setWindowTitle(QStringLiteral("... duplicate instance."));
        return 0;
    }
    // The window is also the context object, so the connection ends with it and the captured
    // pointer is not used afterwards.
    QObject::connect(&instance, &SingleInstance::activationRequested, mainWin.get(), [w = mainWin.get()] {
        if (w->isMinimized())
            w->showNormal();
        w->raise();
        w->activateWindow();
    });

    ShowSplash();

    // The whole command line must equal the switch; with any further argument the normal start
    // follows.
    if (commandLine == QLatin1String(MakeEmptySwitch)) {
        const int rc = MakeEmptyDatabase(QDir::currentPath());
        HideSplash();
        return rc;
    }

    mainWin->show();
    HideSplash();
    return app.exec();
}

} // namespace ov

/*
 * Builds a program folder of its own in a temporary directory, makes the sample database there,
 * writes the settings and installs the prompter, so that a test can start the program at once. The
 * constructor works in two stages: the sample is made under a silent prompter with its own
 * settings file and log, then the settings path is switched and all later values go to the
 * program's own file. The prompter and the sound player are installed through free functions and
 * point back into the object, so the destructor takes them out again.
 */
#include "GuiProgram.h"

#include "app/Startup.h"
#include "app/dlgPickDirectory.h"
#include "app/dlgPreferences.h"
#include "app/frmMain.h"
#include "lists/ListWindows.h"
#include "app/frmSplash.h"
#include "browser/frmBrowser.h"
#include "common/EventSound.h"
#include "common/Messages.h"
#include "common/Prompter.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "platform/ProgramDir.h"
#include "tools/sample/SampleDatabase.h"
#include "tools/sample/SilentPrompter.h"
#include "ui/HelpViewer.h"
#include "ui/MainWindowParts.h"
#include "ui/WidgetServices.h"
#include "ui/calendar/frmCalendar.h"

#include <QAction>
#include <ostream>

#include <QDir>
#include <QFile>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace guitest {

Program::Program()
{
    root = dir.path();
    QDir(root).mkpath(QStringLiteral("Program"));
    QDir(root).mkpath(QStringLiteral("Database"));
    QDir(root).mkpath(QStringLiteral("Sounds"));
    QDir(root).mkpath(QStringLiteral("Audit"));
    // The report templates, as the install puts them beside the program.
    QDir(root).mkpath(QStringLiteral("Reports"));
    const QDir templates(QStringLiteral(OV_TEST_PROGRAM_DIR "/../Reports"));
    for (const QString& name : templates.entryList({QStringLiteral("*.rpt")}, QDir::Files))
        QFile::copy(templates.filePath(name), root + QStringLiteral("/Reports/") + name);
    // The wizards draw their pictures from the resource library.
    QFile::copy(QStringLiteral(OV_TEST_PROGRAM_DIR "/ovres.so"), programFolder() + QStringLiteral("/ovres.so"));
    database = root + QStringLiteral("/Database/Sample.ovd");
    {
        // Made as the install step makes it: settings and log of its own.
        ovsample::SilentPrompter silent;
        // The silent prompter lives only until the end of this block, so it must be uninstalled
        // before the block closes.
        ov::installPrompter(&silent);
        ov::setIniFilePath(root + QStringLiteral("/sample.ini"));
        ov::directories().LogFile = root + QStringLiteral("/sample-audit.txt");
        // A build that succeeds but had to show something still counts as failed.
        sampleMade = ovsample::BuildSampleDatabase(database) && silent.shown() == 0;
        ov::installPrompter(nullptr);
    }
    ov::setProgramDir(programFolder());
    ov::setIniFilePath(programFolder() + QStringLiteral("/orvdesk.ini"));

    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("RootPath"), root + QLatin1Char('/'));
    ov::WriteDefaultSettings();
    // Written after the defaults, so that these values are the ones that stand.
    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), database);
    ov::WriteIni(QStringLiteral("Files"), QStringLiteral("LogFile"), root + QStringLiteral("/Audit/audit.txt"));
    ov::WriteIni(QStringLiteral("Tutorial"), QStringLiteral("AutoPlay"), QStringLiteral("False"));
    for (const char* key : {"PromptForBackup", "ShowStartupTips", "ShowTips"})
        ov::WriteIni(QStringLiteral("AppOptions"), QLatin1String(key), QStringLiteral("0"));
    ov::WriteIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds"), QStringLiteral("-1"));
    const QString sound = root + QStringLiteral("/Sounds/roar.wav");
    QFile wav(sound);
    // Four bytes are enough: the player installed below only counts and never opens the file.
    if (wav.open(QIODevice::WriteOnly))
        wav.write("RIFF");
    wav.close();
    for (const char* event : {"StartUp", "Toss", "EmptyTrash", "UpdateField", "UseOpenContainer"})
        ov::WriteIni(QStringLiteral("Sounds"), QLatin1String(event), sound);
    // The lambda holds this object, so the destructor replaces it with an empty player.
    ov::setEventSoundPlayer([this](const QString&) { ++soundsPlayed; });

    // What the program's entry (ov::Main) installs.
    ov::InstallProgramServices(prompter);
}

// The body runs before the members go, so the prompter is uninstalled while it still exists. The
// temporary directory is the first member and therefore goes last.
Program::~Program()
{
    ov::ResetStartupState();
    ov::setEventSoundPlayer({});
    ov::installPrompter(nullptr);
}

// Searches all descendants of the main window and gives the first match. Null means no main window
// yet or no such entry.
QAction* menuEntry(const char* objectName)
{
    ov::frmMain* main = ov::mainWindow();
    if (!main)
        return nullptr;
    for (QAction* a : main->findChildren<QAction*>()) {
        if (a->objectName() == QLatin1String(objectName))
            return a;
    }
    return nullptr;
}

} // namespace guitest

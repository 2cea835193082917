#include "tool/ToolCommands.h"
#include "tool/ToolPrompter.h"

#include "common/Settings.h"
#include "common/SettingsLocation.h"
#include "data/access/ProgramExit.h"
#include "platform/ProgramDir.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>

// ovtool: Orvane's routines from scripts, cron and the terminal. A
// QGuiApplication (report PDFs need fonts and painting), never a window.
int main(int argc, char** argv)
{
    // No display is needed, nor wanted under cron.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("ovtool"));
    // The database orvdesk would open and its folders come from its settings.
    ov::setIniFilePath(ov::SettingsFilePathFor(ov::programDir(), QStringLiteral("orvdesk")));
    ov::LoadDirectories();
    // Before orvdesk's first run there are no folders in its settings yet:
    // the templates are where that first run will point it.
    if (ov::ReadIni(QStringLiteral("Files"), QStringLiteral("ReportDir")).isEmpty()) {
        QString root = ov::supportRoot(ov::programDir());
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        ov::directories().ReportDir = root + QStringLiteral("Reports/");
    }

    ov::tool::ToolPrompter prompter;
    ov::installPrompter(&prompter);
    // A routine that would end the whole program (an engine error the user
    // declined to retry) ends the command as a failure.
    ov::setProgramExitHandler([](int) {
        std::fflush(nullptr);
        std::_Exit(ov::tool::kExitFailure);
    });
    return ov::tool::RunTool(QGuiApplication::arguments().mid(1));
}

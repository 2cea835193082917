#include "find/frmBrowser.h"
#include "find/FindRoutines.h"

#include "common/Settings.h"
#include "data/access/ProgramExit.h"
#include "platform/ProgramDir.h"
#include "ui/HelpViewer.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

// ovfind: finds where a paper was filed without the main program.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ovfind"));
    // The desktop matches the windows to the menu entry (and its icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("ovfind"));
    ov::setIniFilePath(ov::find::FindIniFilePath(ov::programDir()));

    ov::QtPrompter prompter;
    ov::installPrompter(&prompter);
    ov::installHelpViewer();
    ov::setProgramExitHandler([](int code) {
        std::fflush(nullptr);
        std::_Exit(code);
    });

    ov::find::frmBrowser window;
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.SessionEnding(); });
    window.show();
    window.Startup();
    return QApplication::exec();
}

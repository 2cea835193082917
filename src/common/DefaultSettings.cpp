// The first-run set-up of the settings file.

#include "common/Settings.h"

#include "platform/ProgramDir.h"
#include "base/DateText.h"
#include "common/Messages.h"
#include "common/ScreenUnits.h"

#include <QDir>
#include <QFileInfo>

namespace ov {

namespace {

// Adds a slash only where none closes the path, so a root of "/" stays "/" and does not become
// "//".
QString withTrailingSlash(const QString& path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

} // namespace

void WriteDefaultSettings()
{
    const QString progDir = programDir();

    // Options.
    const QString app = QStringLiteral("AppOptions");
    WriteIni(app, QStringLiteral("EditGrids"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ShowTips"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ShowToolTips"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ShowStatusBar"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("PromptForBackup"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ShowStartupTips"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ShowOpenItems"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("PlaySounds"), QStringLiteral("0"));
    WriteIni(app, QStringLiteral("ConfirmToss"), QStringLiteral("-1"));
    WriteIni(app, QStringLiteral("ReminderHorizon"), QStringLiteral("7"));

    // The first tip.
    WriteIni(QStringLiteral("Tips"), QStringLiteral("NextTip"), QStringLiteral("1"));

    // LastDB exists afterwards; a stored path stays.
    const QString files = QStringLiteral("Files");
    if (ReadIni(files, QStringLiteral("LastDB")).isEmpty())
        WriteIni(files, QStringLiteral("LastDB"), QString());

    // The root folder the others hang from.
    QString root = ReadIni(files, QStringLiteral("RootPath"));
    if (root.isEmpty()) {
        root = supportRoot(progDir);
        WriteIni(files, QStringLiteral("RootPath"), progDir);
        ShowMessage(10009, {progDir});
    }
    root = withTrailingSlash(root);
    // The user's own files: beside the support folders in the portable tree,
    // in the XDG data folder when the support folders belong to the system.
    const QString userRoot = isSystemInstall(progDir) ? withTrailingSlash(userDataRoot(progDir)) : root;
    if (userRoot != root) {
        QDir().mkpath(userRoot + QLatin1String("Database"));
        QDir().mkpath(userRoot + QLatin1String("Audit"));
    }

    // Files and folders.
    WriteIni(files, QStringLiteral("TipsDB"), besideProgramsDir(progDir) + QLatin1String("/tips.mdb"));
    WriteIni(files, QStringLiteral("LogFile"), userRoot + QLatin1String("Audit/audit.txt"));
    WriteIni(files, QStringLiteral("BitmapDir"), root + QLatin1String("Bitmaps/"));
    WriteIni(files, QStringLiteral("ReportDir"), root + QLatin1String("Reports/"));
    WriteIni(files, QStringLiteral("DataDir"), userRoot + QLatin1String("Database/"));
    WriteIni(files, QStringLiteral("BackupDir"), userRoot + QLatin1String("Database/"));
    WriteIni(files, QStringLiteral("HelpDir"), root + QLatin1String("Help"));
    WriteIni(files, QStringLiteral("SoundDir"), root + QLatin1String("Sounds/"));

    // A sound per event.
    const QString sounds = QStringLiteral("Sounds");
    const QString soundDir = root + QLatin1String("Sounds/");
    WriteIni(sounds, QStringLiteral("EmptyTrash"), soundDir + QLatin1String("boing.wav"));
    WriteIni(sounds, QStringLiteral("Toss"), soundDir + QLatin1String("boing.wav"));
    WriteIni(sounds, QStringLiteral("UpdateField"), soundDir + QLatin1String("click.wav"));
    WriteIni(sounds, QStringLiteral("UseOpenContainer"), soundDir + QLatin1String("click.wav"));
    WriteIni(sounds, QStringLiteral("OverdueActionItems"), soundDir + QLatin1String("ding.wav"));
    WriteIni(sounds, QStringLiteral("StartUp"), soundDir + QLatin1String("roar.wav"));

    // The main windows open maximized.
    const struct {
        const char* section;
        const char* caption;
    } windows[] = {
        {"MainWindow", kBoxTitle},
        {"Browser", "Browser"},
        {"Location List", "Location  List"},
        {"Category List", "Category List"},
    };
    for (const auto& w : windows) {
        WriteIni(QLatin1String(w.section), QStringLiteral("WindowState"), QStringLiteral("2"));
        WriteIni(QLatin1String(w.section), QStringLiteral("Caption"), QLatin1String(w.caption));
    }

    // Browser rows twice the height of a caption bar.
    WriteIni(QStringLiteral("Browser"), QStringLiteral("RowHeight"),
             formatSingle(2.0 * twipsPerPixelY() * captionHeightPixels()));

    // Column layouts, in fractions of the screen width.
    const QSize screen = screenSizePixels();
    const double w = pixelsToTwipsX(screen.width());
    const QString bc = QStringLiteral("BrowserColumns");
    for (const char* c : {"Status", "Item Name", "Keywords", "Category", "Loc", "Location", "Action Date"})
        WriteIni(bc, QLatin1String("Visible_") + QLatin1String(c), QStringLiteral("1"));
    WriteIni(bc, QStringLiteral("Width_Loc"), formatSingle(w / 10));
    // The Location column holds a location's name and its container number:
    // room for "Cabinet drawer 10" whole, taken from the wide Keywords column.
    WriteIni(bc, QStringLiteral("Width_Location"), formatSingle(w * 2 / 15));
    WriteIni(bc, QStringLiteral("Width_Item Name"), formatSingle(w / 5));
    WriteIni(bc, QStringLiteral("Width_Keywords"), formatSingle(w * 3 / 10));
    WriteIni(bc, QStringLiteral("Width_Category"), formatSingle(w / 10));
    WriteIni(bc, QStringLiteral("Width_Action Date"), formatSingle(w / 10));
    const QString tc = QStringLiteral("TransfersColumns");
    for (const char* c :
         {"Cancelled", "Confirmed", "Type", "Item Name", "Old Location", "New Location", "Transfer Date"})
        WriteIni(tc, QLatin1String("Visible_") + QLatin1String(c), QStringLiteral("1"));
    WriteIni(tc, QStringLiteral("Width_Item Name"), formatSingle(w / 5));
    WriteIni(tc, QStringLiteral("Width_Old Location"), formatSingle(w / 8));
    WriteIni(tc, QStringLiteral("Width_New Location"), formatSingle(w / 8));

    // Labels.
    WriteIni(QStringLiteral("Reports"), QStringLiteral("MaxItemNameLength67"), QStringLiteral("15"));

    // The screen size, so the next start can tell a change.
    WriteIni(QStringLiteral("StartUP"), QStringLiteral("ResX"), QString::number(screen.width()));
    WriteIni(QStringLiteral("StartUP"), QStringLiteral("ResY"), QString::number(screen.height()));

    // Last, so that an interrupted set-up runs again at the next start.
    WriteIni(QStringLiteral("StartUp"), QStringLiteral("FirstTime"), formatStoredDateTime(now()));
}

} // namespace ov

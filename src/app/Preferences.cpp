/*
 * Carries the user's preferences between the options, the settings file and a PreferenceValues
 * that can be edited in between. ReadPreferences fills the values, CheckPreferences returns the
 * first problem it finds, and ApplyPreferences stores them and brings the open windows up to date.
 * ApplyPreferences does not check anything itself, so CheckPreferences has to come first. Playing
 * a sound as a preview is separate and goes through a player that can be replaced.
 */
#include "app/Preferences.h"

#include "app/frmMain.h"
#include "browser/BrowserQuery.h"
#include "browser/frmBrowser.h"
#include "common/Files.h"
#include "common/Hourglass.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "platform/ProgramDir.h"
#include "ui/WidgetServices.h"
#include "ui/grid/DataGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace ov {

namespace {

// The player is made empty on first use. It is returned by reference so that setSoundPreviewPlayer
// can assign to it.
std::function<void(const QString&)>& previewPlayer()
{
    static std::function<void(const QString&)> player;
    return player;
}

// On is stored as -1, not 1, so test an option with Options::isOn or against 0, never against 1.
qint16 flag(bool ticked)
{
    return ticked ? qint16(-1) : qint16(0);
}

// A folder the program can put files into: a scratch file is made and
// removed again, which also catches read-only mounts and access lists.
bool canWriteInto(const QString& dir)
{
    QTemporaryFile probe(QDir(dir).filePath(QStringLiteral("~ovXXXXXX")));
    return probe.open();
}

// An empty box passes, because directoryRecordValue puts the program's directory in its place.
// Existence is tested before writing so that the message names the real cause.
PreferenceProblem checkDirectory(const QString& dir, PreferenceField field, const QString& what)
{
    if (dir.trimmed().isEmpty())
        return {};
    const QFileInfo info(dir);
    if (!info.isDir())
        return {field, QStringLiteral("The ") + what + QStringLiteral(" '") + dir
                           + QStringLiteral("' does not exist.  Please choose an existing directory.")};
    if (!canWriteInto(dir))
        return {field, QStringLiteral("The ") + what + QStringLiteral(" '") + dir
                           + QStringLiteral("' cannot be written to.  Please choose a directory you can write to.")};
    return {};
}

// The record holds what the next start would read from the file.
QString directoryRecordValue(const QString& box)
{
    return box.isEmpty() ? programDir() + QLatin1Char('/') : box;
}

} // namespace

PreferenceValues ReadPreferences()
{
    const Options& o = options();
    PreferenceValues v;
    // Ticked for any value that is on, as every other use reads them.
    v.editGrids = Options::isOn(o.EditGrids);
    v.showTips = Options::isOn(o.ShowTips);
    v.showOpenItems = Options::isOn(o.ShowOpenItems);
    v.showAllLocationsTab = Options::isOn(o.ShowAllLocationsTab);
    v.showStatusBar = Options::isOn(o.ShowStatusBar);
    v.showToolTips = Options::isOn(o.ShowToolTips);
    // A negative stored horizon is shown as 7, the same fallback HorizonFromText uses.
    v.reminderHorizon = QString::number(o.ReminderHorizon < 0 ? 7 : o.ReminderHorizon);
    // The box starts from the database open now, not from the LastDB setting that ApplyPreferences
    // writes; with none open it is empty.
    v.defaultDatabase = isDatabaseOpen() ? CurrentDatabasePath() : QString();
    v.checkActionItems = Options::isOn(o.CountActionItemsOnStartup);
    v.validateDatabase = o.repairBeforeOpen();
    v.promptForBackup = Options::isOn(o.PromptForBackup);
    v.autoRestart = Options::isOn(o.AutoReStart);
    v.dataDir = directories().DataDir;
    v.backupDir = directories().BackupDir;
    v.playSounds = Options::isOn(o.PlaySounds);
    // Sounds are matched to events by index alone, here and when they are written back, so both
    // arrays must keep the same order and length.
    for (size_t i = 0; i < kSoundEvents.size(); ++i)
        v.sounds[i] = ReadIni(QStringLiteral("Sounds"), QString::fromLatin1(kSoundEvents[i]));
    v.confirmToss = Options::isOn(o.ConfirmToss);
    return v;
}

// Text that is no number, or a number outside 0 to kMaxReminderHorizon, gives 7. A fraction within
// the range is cut, not rounded: 2.9 gives 2.
int HorizonFromText(const QString& text)
{
    double value = 0;
    if (!IsNumericText(text, &value) || value < 0 || value > kMaxReminderHorizon)
        return 7;
    return int(value);
}

PreferenceProblem CheckPreferences(const PreferenceValues& v)
{
    double horizon = 0;
    // Only a number out of range is refused, so -1 is reported here. Text that is not numeric
    // passes and is saved as 7 by HorizonFromText.
    if (IsNumericText(v.reminderHorizon, &horizon) && (horizon < 0 || horizon > kMaxReminderHorizon))
        return {
            PreferenceField::ReminderHorizon,
            QStringLiteral("The Reminders Horizon must be a number of days from 0 to %1.").arg(kMaxReminderHorizon)};
    if (!v.defaultDatabase.isEmpty() && !FileExists(v.defaultDatabase))
        return {PreferenceField::DefaultDatabase,
                QStringLiteral("The default database '") + v.defaultDatabase
                    + QStringLiteral("' does not exist.  Please choose an existing database, or leave the box empty "
                                     "to open none at start-up.")};
    if (PreferenceProblem p =
            checkDirectory(v.dataDir, PreferenceField::DataDir, QStringLiteral("default database directory"));
        !p.ok())
        return p;
    return checkDirectory(v.backupDir, PreferenceField::BackupDir, QStringLiteral("default backup directory"));
}

void ApplyPreferences(const PreferenceValues& v)
{
    // The dialog's choices become the options, under the hourglass.
    HourglassStack().Push(kHourglassPointer, QStringLiteral("Saving user options..."));
    Options& o = options();
    // The two old values must be read before the options are overwritten; the end of this function
    // compares against them to decide whether the browser needs refreshing.
    const qint16 showOpenItemsBefore = o.ShowOpenItems;
    const qint16 showAllLocationsTabBefore = o.ShowAllLocationsTab;
    o.EditGrids = flag(v.editGrids);
    o.ShowTips = flag(v.showTips);
    o.ShowOpenItems = flag(v.showOpenItems);
    o.ShowAllLocationsTab = flag(v.showAllLocationsTab);
    o.ShowStatusBar = flag(v.showStatusBar);
    o.ShowToolTips = flag(v.showToolTips);
    o.CountActionItemsOnStartup = flag(v.checkActionItems);
    o.PromptForBackup = flag(v.promptForBackup);
    o.AutoReStart = flag(v.autoRestart);
    o.PlaySounds = flag(v.playSounds);
    o.ConfirmToss = flag(v.confirmToss);
    o.ReminderHorizon = qint16(HorizonFromText(v.reminderHorizon));
    // The option has the opposite sense of the tick: validating stores 0, not validating stores
    // -1.
    o.SkipOpenRepair = v.validateDatabase ? qint16(0) : qint16(-1);
    // The default database, the two folders and a sound per event go to
    // the settings file at once.
    WriteIni(QStringLiteral("Files"), QStringLiteral("LastDB"), v.defaultDatabase);
    // The record and the file differ for an empty box: the record gets the program's directory
    // with a slash at the end, while the file keeps the empty text.
    directories().DataDir = directoryRecordValue(v.dataDir);
    directories().BackupDir = directoryRecordValue(v.backupDir);
    WriteIni(QStringLiteral("Files"), QStringLiteral("DataDir"), v.dataDir);
    WriteIni(QStringLiteral("Files"), QStringLiteral("BackupDir"), v.backupDir);
    for (size_t i = 0; i < kSoundEvents.size(); ++i)
        WriteIni(QStringLiteral("Sounds"), QString::fromLatin1(kSoundEvents[i]), v.sounds[i]);
    // Windows already open take the grid and status bar options now.
    frmBrowser* browser = browserWindow();
    if (browser)
        browser->Grid1->setAllowUpdates(o.EditGrids != 0);
    if (frmMain* main = mainWindow())
        main->applyStatusBarOption();
    // Saved after the options are all set, and before the browser is refilled.
    SaveOptions();
    // Only the locations view shows open items and the All Locations tab.
    if (browser && browser->viewTypeShown().toUpper() == QLatin1String(kViewLocations)) {
        // Each refresh runs only if its own option changed. When both did, the list is refilled
        // first and the form is shown after it, for the same view.
        const QString view = browser->viewTypeShown();
        if (o.ShowOpenItems != showOpenItemsBefore)
            browser->PopulateBrowserForm(view);
        if (o.ShowAllLocationsTab != showAllLocationsTabBefore)
            ShowBrowserForm(view);
    }
    // Matches the Push at the top. Nothing between them returns early; a return added there would
    // have to pop the hourglass too.
    HourglassStack().Pop();
}

// A blank path, a missing file or one that cannot be read is passed over in silence. The player
// receives an absolute path, so it does not depend on the current directory.
void PlaySoundPreview(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return;
    if (previewPlayer())
        previewPlayer()(info.absoluteFilePath());
    else
        PlayWithQtMultimedia(info.absoluteFilePath());
}

// Passing an empty function brings back playing through PlayWithQtMultimedia.
void setSoundPreviewPlayer(std::function<void(const QString& path)> player)
{
    previewPlayer() = std::move(player);
}

} // namespace ov

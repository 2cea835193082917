#pragma once
// The Preferences dialog's work as plain functions: what its controls show
// when it opens, the checks of OK, and OK itself, which takes everything
// into the Options and Directories records and the settings file at once.

#include <QString>

#include <array>
#include <functional>

namespace ov {

// The six event sounds, in the order of the dialog's rows ([Sounds] keys).
inline constexpr std::array<const char*, 6> kSoundEvents = {
    "Toss", "EmptyTrash", "UpdateField", "UseOpenContainer", "StartUp", "OverdueActionItems"};
// Row captions, in the same order.
inline constexpr std::array<const char*, 6> kSoundCaptions = {
    "Toss", "Empty Trash", "Update Field", "Use Open Container", "Startup", "Overdue Action Items"};

// The largest horizon the Options record holds.
inline constexpr int kMaxReminderHorizon = 32767;

// What the dialog's controls hold.
struct PreferenceValues {
    // General
    bool editGrids = false;
    bool showTips = false;
    bool showOpenItems = false;
    bool showAllLocationsTab = false;
    bool showStatusBar = false;
    bool showToolTips = false;
    QString reminderHorizon;
    // Startup
    QString defaultDatabase;
    bool checkActionItems = false;
    bool validateDatabase = false; // ticked: SkipOpenRepair is not -1
    // Shutdown
    bool promptForBackup = false;
    bool autoRestart = false;
    // Directories
    QString dataDir;
    QString backupDir;
    // Sounds
    bool playSounds = false;
    std::array<QString, 6> sounds;
    // Confirmations
    bool confirmToss = false;
};

// The controls' contents when the dialog opens: the Options and Directories
// records, the open database's path and [Sounds].
PreferenceValues ReadPreferences();

// The box that holds a value OK refuses.
enum class PreferenceField { None, ReminderHorizon, DefaultDatabase, DataDir, BackupDir };

struct PreferenceProblem {
    PreferenceField field = PreferenceField::None;
    QString message;
    bool ok() const { return field == PreferenceField::None; }
};

// OK's checks, made before anything is stored: a horizon too large for the
// record, a default database that does not exist, a directory that does not
// exist or cannot be written. Empty boxes pass.
PreferenceProblem CheckPreferences(const PreferenceValues& values);

// OK: the values into the Options record, [Files] LastDB, DataDir and
// BackupDir (record and file), [Sounds]; the browser's editing, the status
// bar and, for the locations view, the browser's rows or tabs follow; then
// the options are saved. The caller has checked the values.
void ApplyPreferences(const PreferenceValues& values);

// The horizon a box's text gives: its value when numeric, else 7.
int HorizonFromText(const QString& text);

// The preview button of a sound row: plays the file at once without
// waiting; nothing (not even the system's default sound) for an empty box
// or a missing file.
void PlaySoundPreview(const QString& path);
// Tests listen in (an empty function restores the program's player).
void setSoundPreviewPlayer(std::function<void(const QString& path)> player);

} // namespace ov

#pragma once
// The settings file orvdesk.ini: the two access routines every part of the
// program goes through, and the program-wide Options and Directories records.

#include <QString>

namespace ov {

// Full path of the settings file. Start-up sets it; until then it is the
// program directory followed by "/orvdesk.ini".
QString IniFilePath();
void setIniFilePath(const QString& path); // empty restores the default

// The key's value, trimmed and cut to 255 characters; empty when the file,
// the section or the key is missing. Section and key names match without
// regard to case. An empty iniFile means IniFilePath().
QString ReadIni(const QString& section, const QString& key, const QString& iniFile = QString());

// Writes the value, creating the file and the section when needed; every
// other line of the file stays as it was. The file is replaced atomically.
// False when the file could not be written (or a name is unusable).
bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& iniFile = QString());

// True when the text is a number (blanks around it allowed, a decimal point
// and exponent too); the value goes to *value. Settings are used only when
// they are numeric where a number is expected.
bool IsNumericText(const QString& text, double* value = nullptr);

// Mirrors [AppOptions]. Flags are -1 (on) / 0 (off): any non-zero number in
// the file is on and loads as -1, so each use reads a flag the same way.
struct Options {
    bool toolTipsShown() const { return isOn(ShowToolTips); }
    // Every open of a database repairs it first unless the option is on.
    bool repairBeforeOpen() const { return !isOn(SkipOpenRepair); }
    static bool isOn(qint16 value) { return value != 0; }

    qint16 EditGrids = 0;
    qint16 ShowTips = 0;
    qint16 ShowToolTips = -1;
    qint16 ShowStatusBar = -1;
    qint16 ShowAllLocationsTab = 0;
    qint16 PromptForBackup = 0;
    qint16 ShowStartupTips = 0;
    qint16 ShowOpenItems = 0;
    qint16 ReminderHorizon = 7;
    qint16 SkipOpenRepair = 0;
    qint16 CountActionItemsOnStartup = 0;
    qint16 AutoReStart = 0;
    qint16 PlaySounds = 0;
    qint16 ConfirmToss = 0;
    QString OpenContainerText = QStringLiteral("(open)");
};

// Paths from [Files]. Directories end with "/" when they came from the
// first-run set-up; an empty key gives the program directory plus "/"
// (LogFile: the program directory plus "/audit.txt").
struct Directories {
    QString LogFile;
    QString BitmapDir;
    QString ReportDir;
    QString HelpDir;
    QString DataDir;
    QString BackupDir;
    QString SoundDir;
    QString TutorialDir;
};

Options& options();
Directories& directories();

void LoadOptions();
void SaveOptions();
void LoadDirectories();

// The first-run set-up: overwrites the keys it owns, keeps every other one.
void WriteDefaultSettings();

} // namespace ov

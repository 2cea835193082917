#include "common/Settings.h"

#include "platform/ProgramDir.h"
#include "common/ProfileFile.h"

#include <QFileInfo>
#include <cmath>

namespace ov {

namespace {

constexpr int kMaxValueLength = 255;

QString& iniPathOverride()
{
    static QString path;
    return path;
}

QString fileOrDefault(const QString& iniFile)
{
    return iniFile.isEmpty() ? IniFilePath() : iniFile;
}

QString cutValue(QString value)
{
    if (value.size() <= kMaxValueLength)
        return value;
    // When the 255th unit is the first half of a surrogate pair, the cut moves back to 254 units.
    qsizetype n = kMaxValueLength;
    // Never leave half of a surrogate pair behind.
    if (value.at(n - 1).isHighSurrogate())
        --n;
    value.truncate(n);
    return value;
}

// A flag that is on only when the text is exactly "-1".

qint16 numberOr(const QString& text, qint16 fallback)
{
    double v = 0;
    // Text that is not a number, including the empty text of a missing key, gives the fallback.
    if (!IsNumericText(text, &v))
        return fallback;
    // Round half to even, as integer conversion of a setting always did.
    const double r = std::nearbyint(v);
    // The range is checked before the cast because converting an out-of-range double to qint16 is
    // undefined. In the default rounding mode 2.5 gives 2 and 3.5 gives 4, while 40000 gives the
    // fallback.
    if (r < -32768.0 || r > 32767.0)
        return fallback;
    return qint16(r);
}

// A yes/no option: any non-zero number is on and is held as -1, the value
// the program writes for on, so every use reads it the same way; 0 is off;
// anything else takes the default.
qint16 flagOr(const QString& text, qint16 fallback)
{
    return numberOr(text, fallback) != 0 ? qint16(-1) : qint16(0);
}

QString dirOrProgramDir(const QString& value)
{
    // Only the default gains a slash here; a value from the file is returned as it stands.
    return value.isEmpty() ? programDir() + QLatin1Char('/') : value;
}

} // namespace

QString IniFilePath()
{
    if (!iniPathOverride().isEmpty())
        return iniPathOverride();
    return programDir() + QLatin1String("/orvdesk.ini");
}

void setIniFilePath(const QString& path)
{
    iniPathOverride() = path;
}

bool IsNumericText(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Only plain decimal text: no "inf", "nan" or hexadecimal.
    for (const QChar c : t) {
        if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('.') && c != QLatin1Char('-')
            && c != QLatin1Char('+') && c != QLatin1Char('e') && c != QLatin1Char('E'))
            return false;
    }
    bool ok = false;
    const double v = t.toDouble(&ok);
    // "1e999" has only permitted characters but overflows a double, so it is refused here.
    if (!ok || !std::isfinite(v))
        return false;
    // On failure *value keeps what the caller had in it.
    if (value)
        *value = v;
    return true;
}

QString ReadIni(const QString& section, const QString& key, const QString& iniFile)
{
    // Read afresh every time, so an edit made by another program between two
    // accesses is seen at once.
    const ProfileDocument doc = ProfileDocument::fromFile(fileOrDefault(iniFile));
    return cutValue(doc.value(section, key));
}

bool WriteIni(const QString& section, const QString& key, const QString& value, const QString& iniFile)
{
    const QString path = fileOrDefault(iniFile);
    bool readable = true;
    ProfileDocument doc = ProfileDocument::fromFile(path, &readable);
    // Writing what we could not read would throw away every other setting.
    if (!readable)
        return false;
    // Taken before setValue() changes the document, so that the comparison below can tell whether
    // anything differs. A file that does not exist is written even when the bytes match.
    const QByteArray before = doc.toBytes();
    if (!doc.setValue(section, key, value))
        return false;
    // Nothing to do when the file already says so; saves a disk write on
    // every repeated resize event.
    if (doc.toBytes() == before && QFileInfo::exists(path))
        return true;
    return doc.saveAs(path);
}

Options& options()
{
    // Built on first use with the defaults of the header. Callers share this one object by
    // reference, so a change made through it is seen everywhere.
    static Options o;
    return o;
}

Directories& directories()
{
    static Directories d;
    return d;
}

void LoadOptions()
{
    const QString s = QStringLiteral("AppOptions");
    auto read = [&](const char* key) { return ReadIni(s, QLatin1String(key)); };
    Options& o = options();
    o.EditGrids = flagOr(read("EditGrids"), 0);
    o.ShowTips = flagOr(read("ShowTips"), 0);
    o.ShowToolTips = flagOr(read("ShowToolTips"), -1);
    o.ShowStatusBar = flagOr(read("ShowStatusBar"), -1);
    o.ShowAllLocationsTab = flagOr(read("ShowAllLocationsTab"), 0);
    o.PromptForBackup = flagOr(read("PromptForBackup"), 0);
    o.ShowStartupTips = flagOr(read("ShowStartupTips"), 0);
    o.ShowOpenItems = flagOr(read("ShowOpenItems"), 0);
    o.ReminderHorizon = numberOr(read("ReminderHorizon"), 7);
    o.SkipOpenRepair = flagOr(read("SkipOpenRepair"), 0);
    o.CountActionItemsOnStartup = flagOr(read("CountActionItemsOnStartup"), 0);
    o.AutoReStart = flagOr(read("AutoReStart"), 0);
    o.PlaySounds = flagOr(read("PlaySounds"), 0);
    o.ConfirmToss = flagOr(read("ConfirmToss"), 0);
}

void SaveOptions()
{
    const QString s = QStringLiteral("AppOptions");
    const Options& o = options();
    // Each call reads the file again and replaces one key, so an option whose value is unchanged
    // costs no disk write.
    auto write = [&](const char* key, qint16 v) { WriteIni(s, QLatin1String(key), QString::number(v)); };
    write("EditGrids", o.EditGrids);
    write("ShowTips", o.ShowTips);
    write("ShowToolTips", o.ShowToolTips);
    write("ShowStatusBar", o.ShowStatusBar);
    write("PromptForBackup", o.PromptForBackup);
    write("ShowStartupTips", o.ShowStartupTips);
    write("ShowAllLocationsTab", o.ShowAllLocationsTab);
    write("ShowOpenItems", o.ShowOpenItems);
    write("ReminderHorizon", o.ReminderHorizon);
    write("CountActionItemsOnStartup", o.CountActionItemsOnStartup);
    write("SkipOpenRepair", o.SkipOpenRepair);
    write("AutoReStart", o.AutoReStart);
    write("PlaySounds", o.PlaySounds);
    write("ConfirmToss", o.ConfirmToss);
}

void LoadDirectories()
{
    const QString s = QStringLiteral("Files");
    Directories& d = directories();
    const QString log = ReadIni(s, QStringLiteral("LogFile"));
    // This key names a file, not a folder, so its default cannot come from dirOrProgramDir().
    d.LogFile = log.isEmpty() ? programDir() + QLatin1String("/audit.txt") : log;
    d.BitmapDir = dirOrProgramDir(ReadIni(s, QStringLiteral("BitmapDir")));
    d.ReportDir = dirOrProgramDir(ReadIni(s, QStringLiteral("ReportDir")));
    d.HelpDir = dirOrProgramDir(ReadIni(s, QStringLiteral("HelpDir")));
    d.DataDir = dirOrProgramDir(ReadIni(s, QStringLiteral("DataDir")));
    d.BackupDir = dirOrProgramDir(ReadIni(s, QStringLiteral("BackupDir")));
    d.SoundDir = dirOrProgramDir(ReadIni(s, QStringLiteral("SoundDir")));
    d.TutorialDir = dirOrProgramDir(ReadIni(s, QStringLiteral("TutorialDir")));
}

} // namespace ov

/*
 * Opens and closes the one filing database that the search window works on, and keeps the settings
 * that outlast a run. OpenFindDatabase closes the old database first, then sets the shared current
 * database and its path together, so after a failure both are empty. The recent files live only in
 * the settings and are read afresh on each call. The query builders hand over to the shared
 * fast-find code.
 */
#include "find/FindRoutines.h"

#include "common/Settings.h"
#include "common/SettingsLocation.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "data/access/SqlText.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "data/query/FastFindQuery.h"
#include "engine/Dao.h"

#include <QFileInfo>

namespace ov::find {

namespace {

const QString kFiles = QStringLiteral("Files");
const QString kMru = QStringLiteral("MRUFiles");

QString mruKey(int k)
{
    return QStringLiteral("File") + QString::number(k);
}

// Only a numbered text has a help topic; for plain text helpContext keeps its default.
MessagePrompt findPrompt(const TextRef& textOrNumber, const QVariantList& args)
{
    MessagePrompt p;
    p.title = QString::fromLatin1(kFindTitle);
    p.text = FormatMessageText(textOrNumber, args, true);
    if (textOrNumber.isNumber())
        p.helpContext = textOrNumber.helpContext();
    return p;
}

void cantOpen(const QString& path, const QString& why)
{
    ShowFindMessage(QStringLiteral("Can't open database '<%>'.\n\n<%>"), {path, why});
}

} // namespace

QString FindIniFilePath(const QString& programDirectory)
{
    return SettingsFilePathFor(programDirectory, QStringLiteral("ovfind"));
}

QString FindCaption(const QString& databasePath)
{
    const QString title = QString::fromLatin1(kFindTitle);
    return databasePath.isEmpty() ? title : title + QStringLiteral(" - ") + databasePath;
}

void ShowFindMessage(const TextRef& textOrNumber, const QVariantList& args)
{
    prompter().message(findPrompt(textOrNumber, args));
}

PromptAnswer AskFindYesNo(const TextRef& textOrNumber, const QVariantList& args)
{
    MessagePrompt p = findPrompt(textOrNumber, args);
    p.icon = PromptIcon::Question;
    p.buttons = PromptButtons::YesNo;
    return prompter().message(p);
}

bool OpenFindDatabase(const QString& path)
{
    CloseFindDatabase();
    const QString file = QFileInfo(path).absoluteFilePath();
    QString whyNot;
    // The old database is already closed here, so a failure leaves none open. The message shows
    // the path as the caller gave it, not the absolute one.
    std::shared_ptr<dao::Database> db = OpenFilingDatabaseFile(file, whyNot);
    if (!db) {
        cantOpen(path, whyNot);
        return false;
    }
    currentDatabase() = db;
    CurrentDatabasePath() = file;
    WriteIni(kFiles, QStringLiteral("LastDB"), file);
    AddRecentFile(file);
    return true;
}

void CloseFindDatabase()
{
    if (currentDatabase()) {
        currentDatabase()->Close();
        currentDatabase().reset();
    }
    // An error left by the close must not be taken for one of the next operation.
    dao::Err().Clear();
    CurrentDatabasePath().clear();
}

QStringList RecentFiles()
{
    QStringList out;
    for (int k = 1; k <= kRecentFileCount; ++k) {
        const QString path = ReadIni(kMru, mruKey(k));
        if (!path.isEmpty())
            out << path;
    }
    return out;
}

void AddRecentFile(const QString& path)
{
    QString values[kRecentFileCount + 1];
    for (int k = 1; k <= kRecentFileCount; ++k) {
        values[k] = ReadIni(kMru, mruKey(k));
        if (values[k] == path)
            return;
    }
    // With A, B, C, D stored, adding E gives E, A, B, C, and D drops out.
    for (int k = kRecentFileCount; k > 1; --k)
        if (!values[k - 1].isEmpty())
            WriteIni(kMru, mruKey(k), values[k - 1]);
    WriteIni(kMru, mruKey(1), path);
}

void RemoveRecentFile(const QString& path)
{
    QStringList kept = RecentFiles();
    kept.removeAll(path);
    // value() gives an empty string past the end, which blanks the freed slots: A, B, C without B
    // becomes A, C and two empty entries.
    for (int k = 1; k <= kRecentFileCount; ++k)
        WriteIni(kMru, mruKey(k), kept.value(k - 1));
}

QString FastFindMatch(const QString& text)
{
    // Without the ov:: the function would call itself.
    return ov::FastFindMatch(text);
}

clsQuery BuildFindQuery(const QString& text)
{
    return BuildFastFindQuery(text);
}

bool IsSearchableText(const QString& text)
{
    return !text.contains(QLatin1Char('[')) && !text.contains(QLatin1Char(']'));
}

} // namespace ov::find

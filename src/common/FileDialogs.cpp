// The open and save dialogs by kind.

#include "common/FileDialogs.h"

#include "common/Files.h"
#include "common/Settings.h"

namespace ov {
namespace {

// Each filter is a row of name|pattern pairs, which QtFilters translates before a dialog sees
// them.
const char* const kDatabaseFilter = "Database (*.ovd)|*.ovd|All Files (*.*)|*.*";
const char* const kDatabase16Filter = "Database (*.mdb)|*.mdb|All Files (*.*)|*.*";
const char* const kSoundFilter = "Sound (*.wav)|*.wav|All Files (*.*)|*.*";
const char* const kTextFilter = "Text (*.txt)|*.txt|Data (*.dat)|*.dat|CSV Files(*.csv)|*.csv|All Files (*.*)|*.*";

// The open dialog starts a text kind where the last one left off.
QString& lastOpenDirectory()
{
    static QString dir;
    return dir;
}

} // namespace

// Turns name|pattern pairs into Qt's "Name (patterns)" form. "Sound (*.wav)|*.wav|All Files
// (*.*)|*.*" splits into four parts and gives "Sound (*.wav)" and "All Files (*)".
QStringList QtFilters(const QString& pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Steps by pairs; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // The pattern shown in the name is replaced by the one that is used.
        const qsizetype open = name.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && name.endsWith(QLatin1Char(')')))
            name = name.left(open).trimmed();
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns) {
            p = p.trimmed();
            // In Qt "*.*" matches only names with a dot, so "*" is needed to show files without an
            // extension.
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        filters << name + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// Relies on FileNamePart returning the tail of the path; the separator before the name stays on
// the folder.
QString DirectoryPart(const QString& path)
{
    const QString name = FileNamePart(path);
    return path.left(path.size() - name.size());
}

// Any kind other than the database and sound ones is treated as text. Returns empty text when the
// user cancels, and DataDir then stays as it was.
QString AskOpenFileName(const TextRef& title, const QString& kind)
{
    FilePrompt p;
    p.mode = FilePrompt::Mode::Open;
    p.title = title.resolve();
    p.selectedFilter = 0;
    if (kind == QLatin1String("Database") || kind == QLatin1String("Database16")) {
        p.filters =
            QtFilters(QString::fromLatin1(kind == QLatin1String("Database") ? kDatabaseFilter : kDatabase16Filter));
        p.startDirectory = directories().DataDir;
        p.fileMustExist = true;
    } else if (kind == QLatin1String("Sound")) {
        p.filters = QtFilters(QString::fromLatin1(kSoundFilter));
        // The settings file is asked first; the folder held in memory is the fallback.
        p.startDirectory = ReadIni(QStringLiteral("Files"), QStringLiteral("SoundDir"));
        if (p.startDirectory.isEmpty())
            p.startDirectory = directories().SoundDir;
        p.fileMustExist = true;
    } else {
        p.filters = QtFilters(QString::fromLatin1(kTextFilter));
        p.startDirectory = lastOpenDirectory();
    }
    // Noted before the prompt, so even a cancelled database or sound dialog decides where the next
    // text dialog starts.
    lastOpenDirectory() = p.startDirectory;

    const QString chosen = prompter().fileName(p);
    if (chosen.isEmpty())
        return QString();
    // Whatever the kind, the chosen folder becomes DataDir.
    const QString dir = DirectoryPart(chosen);
    lastOpenDirectory() = dir;
    // Changed in memory for this run and in the settings file for later ones.
    directories().DataDir = dir;
    WriteIni(QStringLiteral("Files"), QStringLiteral("DataDir"), dir);
    return chosen;
}

// Starts in BackupDir and makes the chosen folder the new one; a cancelled dialog changes nothing.
QString AskSaveFileName(const TextRef& title, const QString& kind, const QString& defaultName)
{
    FilePrompt p;
    p.mode = FilePrompt::Mode::Save;
    p.title = title.resolve();
    p.filters = QtFilters(QString::fromLatin1(kind == QLatin1String("Database") ? kDatabaseFilter : kTextFilter));
    p.selectedFilter = 0;
    p.startDirectory = directories().BackupDir;
    p.defaultName = defaultName;
    p.defaultSuffix = QStringLiteral("ovd");
    p.pathMustExist = true;
    p.confirmOverwrite = true;

    QString chosen = prompter().fileName(p);
    if (chosen.isEmpty())
        return QString();
    // Only the file name counts: a dot in a folder name is no extension.
    if (!FileNamePart(chosen).contains(QLatin1Char('.')))
        chosen += QStringLiteral(".ovd");
    // Adding the extension has changed only the file name, so this is still the folder the user
    // picked.
    const QString dir = DirectoryPart(chosen);
    directories().BackupDir = dir;
    WriteIni(QStringLiteral("Files"), QStringLiteral("BackupDir"), dir);
    return chosen;
}

} // namespace ov

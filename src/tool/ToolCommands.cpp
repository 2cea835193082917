/*
 * Runs one command of a command-line tool against a filing database, with no window. RunTool reads
 * the program-wide options, finds the command, parses the command's own options and hands both to
 * a cmd function. Apart from the check command, these functions test their arguments first, then
 * open the database into the process-wide current database and its path, which the location
 * lookup, the row reader and the shared export, import, backup and report routines work from. A
 * password from standard input must be in force before that opening, and the database is closed
 * once the command returns, whatever its result. Listings go to standard output as tab-separated
 * text, CSV or JSON, while errors, progress and notes stay apart from them, so a script can pipe
 * the output.
 */
#include "tool/ToolCommands.h"

#include "tool/ToolPrompter.h"

#include "base/DateText.h"
#include "common/Files.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "data/DatabasePassword.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/Lookups.h"
#include "data/access/QueryUpkeep.h"
#include "data/access/Recordsets.h"
#include "data/access/SqlText.h"
#include "data/lifecycle/BackupDatabase.h"
#include "data/lifecycle/ConnectText.h"
#include "data/lifecycle/DatabaseCommands.h"
#include "data/lifecycle/OpenDatabaseFile.h"
#include "data/query/FastFindQuery.h"
#include "engine/Dao.h"
#include "exchange/core/ExportData.h"
#include "exchange/core/ImportData.h"
#include "reports/engine/CreateReportTable.h"
#include "reports/engine/ReportFiles.h"
#include "reports/engine/ReportJob.h"
#include "reports/engine/Labels.h"
#include "reports/engine/ReportLayout.h"
#include "reports/engine/ReportStatements.h"
#include "ov_version.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSaveFile>
#include <limits>
#include <optional>
#include <QSet>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

namespace ov::tool {

namespace {

// Both the Items and the Locations queries here leave this LocID out, so trashed items are neither
// listed nor counted and the Trash cannot be named as a location.
constexpr int kTrashLocID = -50;

// --- Usage ------------------------------------------------------------------

struct CommandHelp {
    // The word typed on the command line. RunTool compares the same words when it picks the
    // options and the function, so a name changed here must be changed there too.
    const char* name;
    // Printed after the program name and its global options in the command's own help, and by
    // itself in the program help, so it has to begin with the command's name.
    const char* usage;
    const char* summary;
};

// The list that decides whether a command exists: RunTool refuses a word not found here before it
// looks at options. A new command needs an entry here, its options in RunTool and a branch in the
// dispatch there. Without the branch it would end with a failure status and no message. The order
// here is the order of the program help.
const CommandHelp kCommands[] = {
    {"locations", "locations [--json]", "the locations: id, name, capacity, filed, open"},
    {"find", "find TEXT [--location NAME] [--csv|--json]", "the rows fast find would show"},
    {"reminders", "reminders [--until DATE] [--csv|--json]",
     "filed items whose action date is due (by today, or by DATE, yyyy-mm-dd)"},
    {"export", "export --location NAME OUT.txt", "the text export of File > Export"},
    {"import", "import --location NAME IN.txt", "the text import of File > Import (into an empty location)"},
    {"report", "report KIND --pdf OUT.pdf [--location NAME] [--subtitle TEXT]",
     "a report as a PDF; KIND: items, index, retention, categories, locations, transfers"},
    {"labels",
     "labels --location NAME --stock NUMBER --pdf OUT.pdf [--from N] [--to M] [--start ROW,COL] "
     "[--fields location,number,name]",
     "container labels of a location on a label sheet (stock 5267, 5066, 11136, 11137, ...)"},
    {"backup", "backup OUT.ovd", "the backup of File > Backup"},
    {"check", "check", "Check and Repair of the database file (it must not be open elsewhere)"},
};

// Compares the whole name with regard to case, so "Find" or "rep" match nothing. The pointer leads
// into the constant table and stays valid for the whole run.
const CommandHelp* commandHelp(const QString& name)
{
    for (const CommandHelp& c : kCommands)
        if (name == QLatin1String(c.name))
            return &c;
    return nullptr;
}

void writeOut(const QString& text)
{
    // The bytes are written by count and not through a format, so a '%' in an item name comes out
    // as it is, and the text is UTF-8 whatever the locale.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

void printProgramHelp()
{
    QString text = QStringLiteral("Usage: ovtool [--db FILE] [--password-stdin] COMMAND [ARGS]\n"
                                  "Runs Orvane's routines from a script, without a window.\n\n"
                                  "  --db FILE          the filing database (default: the one orvdesk opened last)\n"
                                  "  --password-stdin   read the database password from standard input\n"
                                  "  --help             this text; COMMAND --help tells about a command\n"
                                  "  --version          the version\n\nCommands:\n");
    for (const CommandHelp& c : kCommands)
        text += QStringLiteral("  %1\n      %2\n").arg(QLatin1String(c.usage), QLatin1String(c.summary));
    text += QStringLiteral("\nExit status: 0 success, 1 failure, 2 usage error. Messages go to standard error.\n");
    writeOut(text);
}

void printCommandHelp(const CommandHelp& c)
{
    writeOut(QStringLiteral("Usage: ovtool [--db FILE] [--password-stdin] %1\n%2\n")
                 .arg(QLatin1String(c.usage), QLatin1String(c.summary)));
}

// Prints the message and a pointer to the matching help, then returns the usage exit status, so
// that a caller can write "return usageError(...)". Without a command name the pointer leads to
// the program help.
int usageError(const QString& text, const QString& command = QString())
{
    printError(text);
    printError(command.isEmpty() ? QStringLiteral("Try 'ovtool --help'.")
                                 : QStringLiteral("Try 'ovtool %1 --help'.").arg(command));
    return kExitUsage;
}

// --- Arguments of a command --------------------------------------------------

struct Args {
    // Options that carry a value, by name without the dashes. An option given twice keeps its last
    // value, because insert replaces the earlier one.
    QHash<QString, QString> values;
    QSet<QString> flags;
    QStringList positional;
    // Set by --help anywhere among the arguments parsed so far. Parsing goes on after it, and
    // RunTool looks at it before the error text.
    bool help = false;
    // The first thing wrong with the arguments, empty when they parsed. Parsing stops there, so
    // the other members then hold just what came before it.
    QString error;

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    // Gives an empty text both for an option left out and for one given as "--name=". Callers that
    // must tell the two apart ask values.contains first.
    QString value(const QString& name) const { return values.value(name); }
};

// Sorts a command's arguments into values, flags and positional texts, going by the two lists of
// names the command accepts. For example "--location A --csv tax" with location as a value option
// and csv as a flag gives values location=A, flags csv and the positional text "tax". Options and
// positional texts may be mixed in any order.
Args parseArgs(const QStringList& args, const QStringList& valueOptions, const QStringList& flagOptions)
{
    Args out;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A text with a single dash, such as "-5", counts as positional here. After a bare "--"
        // everything does, which lets a search text or a file name begin with two dashes.
        if (optionsEnded || !a.startsWith(QLatin1String("--"))) {
            out.positional << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (a == QLatin1String("--help")) {
            out.help = true;
            continue;
        }
        QString name = a.mid(2);
        QString value;
        bool inlineValue = false;
        // Splits at the first '=' alone, so "--subtitle=a=b" gives the name subtitle and the value
        // "a=b".
        const qsizetype eq = name.indexOf(QLatin1Char('='));
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        if (valueOptions.contains(name)) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) {
                    out.error = QStringLiteral("Option --%1 needs a value.").arg(name);
                    return out;
                }
                // The next argument is taken whatever it looks like, even when it begins with
                // dashes. Advancing i here keeps the loop from reading it a second time as an
                // option or a positional text.
                value = args[++i];
            }
            // A flag written with a value, such as "--json=1", does not pass the flag test below
            // and ends as an unknown option.
            out.values.insert(name, value);
        } else if (flagOptions.contains(name) && !inlineValue) {
            out.flags.insert(name);
        } else {
            out.error = QStringLiteral("Unknown option '%1'.").arg(a);
            return out;
        }
    }
    return out;
}

// --- Tables -------------------------------------------------------------------

enum class TableFormat { Text, Csv, Json };

// The cells of a row stand in the order of the columns. Tables used just to collect data may leave
// columns empty, since readRows fills rows alone and printTable is what needs the names.
struct Table {
    QStringList columns;
    QList<QVariantList> rows;
};

// The text format has one line for a row and tabs between cells, so tabs and line breaks inside a
// value become blanks. A carriage return and line feed pair becomes two blanks. CSV does not pass
// through here and keeps the breaks inside quotes.
QString textCell(const QVariant& value)
{
    QString t = CellText(value);
    t.replace(QLatin1Char('\t'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t;
}

// Keeps numbers and booleans as JSON types and turns a missing value into null, where the text and
// CSV formats show an empty cell. Types not named in the switch, dates among them, become strings
// through CellText, so a date reads the same in all three formats.
QJsonValue jsonCell(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (value.typeId()) {
    case QMetaType::Bool: return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong: return QJsonValue(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float: return QJsonValue(value.toDouble());
    default: return QJsonValue(CellText(value));
    }
}

// Builds the whole output before writing it. With no rows, text and CSV still print the line of
// column names, while JSON prints an empty array.
void printTable(const Table& table, TableFormat format)
{
    QString out;
    switch (format) {
    case TableFormat::Text: {
        out += table.columns.join(QLatin1Char('\t')) + QLatin1Char('\n');
        for (const QVariantList& row : table.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << textCell(v);
            out += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        break;
    }
    case TableFormat::Csv: {
        QStringList header;
        for (const QString& c : table.columns)
            header << CsvField(c);
        // CSV lines end in carriage return and line feed, the text format's lines in a line feed
        // alone.
        out += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        for (const QVariantList& row : table.rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << CsvField(CellText(v));
            out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
        }
        break;
    }
    case TableFormat::Json: {
        QJsonArray array;
        for (const QVariantList& row : table.rows) {
            QJsonObject o;
            // Stops at the shorter of names and cells, so a short row gives an object with fewer
            // keys. QJsonObject keeps its keys sorted by name, so the order of the columns is not
            // kept in JSON.
            for (qsizetype i = 0; i < table.columns.size() && i < row.size(); ++i)
                o.insert(table.columns[i], jsonCell(row[i]));
            array.append(o);
        }
        out = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Indented));
        break;
    }
    }
    writeOut(out);
    std::fflush(stdout);
}

// --csv and --json, one of them at most.
bool tableFormat(const Args& args, bool csvAllowed, TableFormat& format)
{
    const bool csv = args.has(QStringLiteral("csv"));
    const bool json = args.has(QStringLiteral("json"));
    if (csv && json)
        return false;
    format = json ? TableFormat::Json : (csv && csvAllowed) ? TableFormat::Csv : TableFormat::Text;
    return true;
}

// --- The database ---------------------------------------------------------------

struct Global {
    // As typed after --db, perhaps relative to the working folder. Empty means the last database
    // from the settings.
    QString db;
    bool passwordStdin = false;
};

// An explicit --db wins over the LastDB setting. The result may still be empty, and callers test
// for that before they use it.
QString databasePath(const Global& g)
{
    if (!g.db.isEmpty())
        return g.db;
    return ReadIni(QStringLiteral("Files"), QStringLiteral("LastDB"));
}

void cantOpen(const QString& path, const QString& why)
{
    printError(QStringLiteral("Can't open database '%1'. %2").arg(path, why));
}

// Opens the database and publishes it as the process-wide current one, which the other routines
// use without being handed it. On failure it prints the reason itself, so callers just return the
// failure status. The two globals are set after a successful opening and are left alone otherwise.
bool openDatabase(const Global& g)
{
    const QString given = databasePath(g);
    if (given.isEmpty()) {
        printError(QStringLiteral("No database given, and orvdesk has opened none: use --db FILE."));
        return false;
    }
    // The absolute path is what gets opened and remembered, while the message on failure shows the
    // path as the user gave it.
    const QString file = QFileInfo(given).absoluteFilePath();
    QString whyNot;
    std::shared_ptr<dao::Database> db = OpenFilingDatabaseFile(file, whyNot);
    if (!db) {
        cantOpen(given, whyNot);
        return false;
    }
    currentDatabase() = db;
    CurrentDatabasePath() = file;
    return true;
}

// Does no harm when nothing was opened, so RunTool calls it without knowing how far the command
// came. Close comes before the reset, so the database is closed even if another shared pointer to
// it still exists.
void closeDatabase()
{
    if (currentDatabase()) {
        currentDatabase()->Close();
        currentDatabase().reset();
    }
    dao::Err().Clear();
    CurrentDatabasePath().clear();
}

// The LocID of the location of exactly that name (the Trash is none), or -1
// after a message.
int locationID(const QString& name)
{
    auto rs = OpenSnapshot(QStringLiteral("SELECT LocID, LocName FROM Locations WHERE LocID <> ")
                           + QString::number(kTrashLocID) + QStringLiteral(" AND LocName = ") + SQLQuote(name));
    while (rs && !rs->EOF_()) {
        // The query narrows the rows down, but this comparison decides, and it regards case. A row
        // "Files" returned for the name "files" is passed over and the search goes on to the next
        // one.
        if (rs->value(QStringLiteral("LocName")).toString() == name)
            return rs->value(QStringLiteral("LocID")).toInt();
        rs->MoveNext();
    }
    dao::Err().Clear();
    printError(QStringLiteral("There is no location named '%1'.").arg(name));
    return -1;
}

// Appends one row for each record, its cells in the order of fields and not of the SELECT. When it
// returns false it has printed the reason, and table may already hold the rows read so far, so the
// caller must drop the table.
bool readRows(const QString& sql, const QStringList& fields, Table& table)
{
    auto rs = OpenSnapshot(sql);
    if (!rs) {
        printError(QStringLiteral("The database could not be read: %1").arg(dao::Err().Description));
        dao::Err().Clear();
        return false;
    }
    // A file damaged part of the way through must not give part of a table
    // as if it were the whole.
    dao::Err().Clear();
    // The error state was cleared just before, so an error number found in this loop comes from
    // reading these rows and not from earlier work.
    while (!rs->EOF_()) {
        QVariantList row;
        for (const QString& f : fields)
            row << rs->value(f);
        table.rows << row;
        // MoveNext returning false at the end of the rows is the normal finish. It counts as a
        // failure when rows remain, and so does an error number, even if the recordset then claims
        // to be at its end.
        if ((!rs->MoveNext() && !rs->EOF_()) || dao::Err().Number != 0) {
            printError(QStringLiteral("The database could not be read to the end: %1").arg(dao::Err().Description));
            dao::Err().Clear();
            return false;
        }
    }
    return true;
}

// Progress on standard error, only for a person watching.
ExchangeProgress terminalProgress()
{
    if (!isatty(STDERR_FILENO))
        return {};
    // The carriage return rewrites the same line each time: 50 of 200 shows " 25%". The product is
    // formed in 64 bits before the division. A total of zero skips the percentage, which would
    // divide by zero, and just ends the line.
    return [](qint64 done, qint64 total) {
        if (total > 0)
            std::fprintf(stderr, "\rovtool: %3d%%", int(done * 100 / total));
        if (done >= total)
            std::fprintf(stderr, "\n");
        return true;
    };
}

// A step of long work on standard error, only for a person watching.
void terminalNote(const QString& text)
{
    if (isatty(STDERR_FILENO) && !text.trimmed().isEmpty())
        std::fprintf(stderr, "ovtool: %s\n", qPrintable(text.trimmed()));
}

// The steps a routine shows in the status bar, told on standard error while
// one command runs.
class TerminalSteps {
public:
    TerminalSteps() { setStatusTextHook(&terminalNote); }
    ~TerminalSteps() { setStatusTextHook({}); }
    TerminalSteps(const TerminalSteps&) = delete;
    TerminalSteps& operator=(const TerminalSteps&) = delete;
};

// --- The commands -----------------------------------------------------------------

int cmdLocations(const Global& g, const Args& args)
{
    if (!args.positional.isEmpty())
        return usageError(QStringLiteral("locations takes no arguments."), QStringLiteral("locations"));
    TableFormat format;
    // The result can be ignored here: RunTool accepts no --csv for this command, so the two
    // formats cannot clash.
    tableFormat(args, true, format);
    if (!openDatabase(g))
        return kExitFailure;
    Table table;
    table.columns = {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("capacity"), QStringLiteral("filed"),
                     QStringLiteral("open")};
    Table locations;
    if (!readRows(QStringLiteral("SELECT LocID, LocName, MaxCapacity FROM Locations WHERE LocID <> ")
                      + QString::number(kTrashLocID) + QStringLiteral(" ORDER BY LocName"),
                  {QStringLiteral("LocID"), QStringLiteral("LocName"), QStringLiteral("MaxCapacity")}, locations))
        return kExitFailure;
    Table items;
    if (!readRows(QStringLiteral("SELECT LocID, Status FROM Items WHERE LocID <> ") + QString::number(kTrashLocID),
                  {QStringLiteral("LocID"), QStringLiteral("Status")}, items))
        return kExitFailure;
    QHash<int, int> filed;
    QHash<int, int> open;
    for (const QVariantList& r : items.rows) {
        // Status 0 is an open item and any other value a filed one. An empty Status converts to 0
        // and counts as open. Two items with status 0 and three with status 1 in location 4 give
        // open 2 and filed 3.
        if (r[1].toInt() == 0)
            ++open[r[0].toInt()];
        else
            ++filed[r[0].toInt()];
    }
    for (const QVariantList& r : locations.rows) {
        const int id = r[0].toInt();
        // A location missing from either count reads as 0, and so does a capacity that is not set.
        table.rows << QVariantList{id, r[1], r[2].isNull() ? QVariant(0) : QVariant(r[2].toInt()), filed.value(id),
                                   open.value(id)};
    }
    printTable(table, format);
    return kExitOk;
}

// Takes exactly one search text, so a text of several words has to be quoted in the shell. The
// query itself comes from BuildFastFindQuery, and this function adds just the checks and the
// output.
int cmdFind(const Global& g, const Args& args)
{
    if (args.positional.size() != 1)
        return usageError(QStringLiteral("find takes one search text."), QStringLiteral("find"));
    TableFormat format;
    if (!tableFormat(args, true, format))
        return usageError(QStringLiteral("Give --csv or --json, not both."), QStringLiteral("find"));
    const QString text = args.positional.front();
    if (text.contains(QLatin1Char('[')) || text.contains(QLatin1Char(']')))
        return usageError(QStringLiteral("A search text may not hold '[' or ']'."), QStringLiteral("find"));
    if (!openDatabase(g))
        return kExitFailure;
    QString location;
    if (args.values.contains(QStringLiteral("location"))) {
        location = args.value(QStringLiteral("location"));
        // Looked up for its message alone: an unknown location ends in an error instead of an
        // empty result. The query below takes the name, not the number.
        if (locationID(location) < 0)
            return kExitFailure;
    }
    const clsQuery q =
        BuildFastFindQuery(text, args.values.contains(QStringLiteral("location")) ? location : QString());
    Table table;
    table.columns = {QStringLiteral("id"),          QStringLiteral("location"), QStringLiteral("number"),
                     QStringLiteral("item"),        QStringLiteral("category"), QStringLiteral("keywords"),
                     QStringLiteral("action_date"), QStringLiteral("status")};
    // These field names must stay in step with the column names above, because the two lists are
    // matched by position alone.
    if (!readRows(q.SQLStatement,
                  {QStringLiteral("ID"), QStringLiteral("LocName"), QStringLiteral("TextItemID"),
                   QStringLiteral("ItemName"), QStringLiteral("CatName"), QStringLiteral("Keywords"),
                   QStringLiteral("ActionDate"), QStringLiteral("Status")},
                  table))
        return kExitFailure;
    printTable(table, format);
    return kExitOk;
}

// The SQL picks the filed items that have an action date, already sorted, and the date limit is
// applied here afterwards, which keeps that order.
int cmdReminders(const Global& g, const Args& args)
{
    if (!args.positional.isEmpty())
        return usageError(QStringLiteral("reminders takes no arguments."), QStringLiteral("reminders"));
    TableFormat format;
    if (!tableFormat(args, true, format))
        return usageError(QStringLiteral("Give --csv or --json, not both."), QStringLiteral("reminders"));
    QDate until = today();
    if (args.values.contains(QStringLiteral("until"))) {
        // Checked before the database is opened. A date that does not exist, such as 2023-02-30,
        // is refused as well as a wrong form.
        until = QDate::fromString(args.value(QStringLiteral("until")), Qt::ISODate);
        if (!until.isValid())
            return usageError(QStringLiteral("--until takes a date as yyyy-mm-dd."), QStringLiteral("reminders"));
    }
    if (!openDatabase(g))
        return kExitFailure;
    Table all;
    if (!readRows(QStringLiteral("SELECT Items.ID, Locations.LocName, Items.TextItemID, Items.ItemName, "
                                 "Categories.CatName, Items.ActionDate FROM (Items LEFT JOIN Categories ON "
                                 "Items.CatID = Categories.CatID) INNER JOIN Locations ON Items.LocID = "
                                 "Locations.LocID WHERE Items.LocID <> ")
                      + QString::number(kTrashLocID)
                      + QStringLiteral(" AND Items.Status <> 0 AND Items.ActionDate Is Not Null ORDER BY "
                                       "Items.ActionDate, Locations.LocName, Items.NumItemID"),
                  {QStringLiteral("ID"), QStringLiteral("LocName"), QStringLiteral("TextItemID"),
                   QStringLiteral("ItemName"), QStringLiteral("CatName"), QStringLiteral("ActionDate")},
                  all))
        return kExitFailure;
    Table table;
    table.columns = {QStringLiteral("id"),   QStringLiteral("location"), QStringLiteral("number"),
                     QStringLiteral("item"), QStringLiteral("category"), QStringLiteral("action_date")};
    for (const QVariantList& r : all.rows) {
        // The time of day is dropped before comparing, so an item due on 2024-05-10 at 17:00 is
        // listed for --until 2024-05-10. There is no lower limit, so items long overdue are listed
        // too.
        const QDate d = r[5].toDateTime().date();
        if (d.isValid() && d <= until)
            table.rows << r;
    }
    printTable(table, format);
    return kExitOk;
}

int cmdExport(const Global& g, const Args& args)
{
    if (args.positional.size() != 1 || !args.values.contains(QStringLiteral("location")))
        return usageError(QStringLiteral("export needs --location NAME and the file to write."),
                          QStringLiteral("export"));
    if (!openDatabase(g))
        return kExitFailure;
    const int locID = locationID(args.value(QStringLiteral("location")));
    if (locID < 0)
        return kExitFailure;
    const QString out = QFileInfo(args.positional.front()).absoluteFilePath();
    // A negative result means failure. Zero counts as success, so do not shorten this to a test
    // for non-zero.
    return ExportData(locID, out, terminalProgress()) >= 0 ? kExitOk : kExitFailure;
}

int cmdImport(const Global& g, const Args& args)
{
    if (args.positional.size() != 1 || !args.values.contains(QStringLiteral("location")))
        return usageError(QStringLiteral("import needs --location NAME and the file to read."),
                          QStringLiteral("import"));
    if (!openDatabase(g))
        return kExitFailure;
    const QString name = args.value(QStringLiteral("location"));
    const int locID = locationID(name);
    if (locID < 0)
        return kExitFailure;
    // The location is fixed in advance by number and name, as found by the exact lookup above.
    ImportRequest r;
    r.kind = QString::fromLatin1(kImportText);
    r.hasTarget = true;
    r.targetLocID = locID;
    r.targetName = name;
    r.file = QFileInfo(args.positional.front()).absoluteFilePath();
    const ImportOutcome outcome = ImportData(r, terminalProgress());
    // An import that ran to its end but is marked as cancelled still gives the failure status.
    return outcome.finished && !outcome.cancelled ? kExitOk : kExitFailure;
}

int cmdBackup(const Global& g, const Args& args)
{
    if (args.positional.size() != 1)
        return usageError(QStringLiteral("backup needs the file to write."), QStringLiteral("backup"));
    if (!openDatabase(g))
        return kExitFailure;
    // Must be a named object: an unnamed one would be destroyed at the end of this line, and the
    // steps of the backup would not be shown.
    const TerminalSteps steps;
    return BackupDatabaseTo(QFileInfo(args.positional.front()).absoluteFilePath()) ? kExitOk : kExitFailure;
}

// Hands a path to the repair routine and does not open the database here, since the file must not
// be in use during the repair. For that reason it repeats the test for a missing path that
// openDatabase makes for the other commands.
int cmdCheck(const Global& g, const Args& args)
{
    if (!args.positional.isEmpty())
        return usageError(QStringLiteral("check takes no arguments."), QStringLiteral("check"));
    const QString given = databasePath(g);
    if (given.isEmpty()) {
        printError(QStringLiteral("No database given, and orvdesk has opened none: use --db FILE."));
        return kExitFailure;
    }
    if (!QFileInfo(given).isFile()) {
        cantOpen(given, QStringLiteral("The file does not exist."));
        return kExitFailure;
    }
    return RepairDatabaseFile(QFileInfo(given).absoluteFilePath()) ? kExitOk : kExitFailure;
}

struct ReportKind {
    const char* kind;
    // An empty text and not a null pointer, because cmdReport looks at its first character.
    const char* templateName; // empty: the file index's own rule
    const char* title;
    // Whether the report accepts --location. The others cover the whole database, and cmdReport
    // refuses the option for them.
    bool byLocation;
};

const ReportKind kReports[] = {
    {"items", "itemlist.rpt", "Orvane Report - Item List", true},
    {"index", "", "Orvane Report - File Index", true},
    {"retention", "retent.rpt", "Orvane Report - Retention Worksheet", true},
    {"categories", "catlist.rpt", "Orvane Report - Categories", false},
    {"locations", "loclist.rpt", "Orvane Report - Locations", false},
    {"transfers", "transfer.rpt", "Orvane Report - Transfers", false},
};

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Builds a report in stages: choose the query and template, write the rows to the report table,
// load them with the template, lay out the pages and write the PDF. Each stage needs the one
// before it, and a failure in any of them ends the command with a message or, for the report
// table, with the failure status alone.
int cmdReport(const Global& g, const Args& args)
{
    const QString cmd = QStringLiteral("report");
    if (args.positional.size() != 1 || !args.values.contains(QStringLiteral("pdf")))
        return usageError(QStringLiteral("report needs KIND and --pdf OUT.pdf."), cmd);
    const ReportKind* kind = nullptr;
    for (const ReportKind& k : kReports)
        if (args.positional.front() == QLatin1String(k.kind))
            kind = &k;
    if (!kind)
        return usageError(QStringLiteral("Unknown report '%1'.").arg(args.positional.front()), cmd);
    const bool hasLocation = args.values.contains(QStringLiteral("location"));
    if (hasLocation && !kind->byLocation)
        return usageError(QStringLiteral("The %1 report takes no --location.").arg(QLatin1String(kind->kind)), cmd);
    if (!openDatabase(g))
        return kExitFailure;
    // Stays at this value when no location is named, and the queries and the file index template
    // then get it in place of a LocID.
    int locID = kAllRecords;
    if (hasLocation) {
        locID = locationID(args.value(QStringLiteral("location")));
        if (locID < 0)
            return kExitFailure;
    }
    const QString k = QLatin1String(kind->kind);
    clsQuery query;
    // The item list and the file index draw on the same rows and differ in their template and
    // title.
    if (k == QLatin1String("items") || k == QLatin1String("index"))
        query = ItemReportQuery(locID, kAllRecords, {}, {}, {}, {}, false, false);
    else if (k == QLatin1String("retention"))
        query = RetentionReportQuery(locID, {}, {}, {}, {}, false, false);
    else if (k == QLatin1String("categories"))
        query = CategoryReportQuery();
    else if (k == QLatin1String("locations"))
        query = LocationReportQuery();
    else
        query = TransferReportQuery();
    // Just the index report has an empty template name, and its template depends on whether one
    // location or all records were asked for.
    const QString templateName =
        *kind->templateName ? QString::fromLatin1(kind->templateName) : FileIndexTemplateName(locID);

    ReportJob job;
    job.ReportFileName = ReportTemplatePath(templateName);
    job.WindowTitle = QString::fromLatin1(kind->title);
    // Formulas are passed as NAME="text". For a database /data/files.ovd this gives
    // DATABASE="files.ovd", as only the file name part is used.
    job.Formulas = {QStringLiteral("DATABASE=") + quoted(FileNamePart(CurrentDatabasePath()))};
    if (args.values.contains(QStringLiteral("subtitle")))
        job.Formulas << QStringLiteral("SUBTITLE=") + quoted(args.value(QStringLiteral("subtitle")).trimmed());
    // Tested before the report table is built, so a missing template ends the command before that
    // work is done.
    if (!FileExists(job.ReportFileName)) {
        printError(QStringLiteral("Could not find the report file '%1'").arg(job.ReportFileName));
        return kExitFailure;
    }
    if (!CreateReportTable(query))
        return kExitFailure;
    // The report reads its rows from this file and not from the filing database, so
    // CreateReportTable has to run before LoadReport.
    job.DataFile = ReportDatabasePath();
    LoadedReport report;
    QString error;
    const int number = LoadReport(job, report, error);
    if (number != 0) {
        printError(QStringLiteral("The Orvane Report Error %1: %2").arg(number).arg(error));
        return kExitFailure;
    }
    terminalNote(QStringLiteral("%1 rows read, laying out the pages").arg(report.data.rows.size()));
    ReportPages pages;
    const QPageLayout layout = DefaultReportPageLayout();
    if (!LayoutReport(report.tpl, report.data, report.values, layout, today(), pages, error)) {
        // LayoutReport gives a text but no number, so the bad template number stands in the
        // message, which then has the same form as one from LoadReport.
        printError(QStringLiteral("The Orvane Report Error %1: %2").arg(kReportBadTemplate).arg(error));
        return kExitFailure;
    }
    terminalNote(QStringLiteral("%1 pages, writing %2").arg(pages.pages.size()).arg(args.value(QStringLiteral("pdf"))));
    const QString out = QFileInfo(args.value(QStringLiteral("pdf"))).absoluteFilePath();
    // Its rows come from a protected file: for this user only, and under its
    // name only once whole, an earlier file there left as it was until then.
    QSaveFile file(out);
    // The order matters. Permissions can be set once open has made the temporary file, and are set
    // before any row is written to it. The chain stops at the first failure, so commit is not
    // reached after a broken write, and QSaveFile then discards the temporary file.
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                         && WriteReportPdf(file, pages, layout, job.WindowTitle) && file.commit();
    if (!written) {
        printError(QStringLiteral("The report could not be written to '%1'. %2").arg(out, file.errorString()));
        return kExitFailure;
    }
    return kExitOk;
}

// A whole number of at least 1 from an option's text, or nothing.
std::optional<int> positiveNumber(const QString& text)
{
    // Blanks around the number are allowed. "0", "-3", "2x" and a number too large for an int all
    // give nothing.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 1 ? std::optional<int>(n) : std::nullopt;
}

// Checks every option before the database is opened, then leaves the reading of the items and the
// drawing to WriteLabelsPdf.
int cmdLabels(const Global& g, const Args& args)
{
    const QString cmd = QStringLiteral("labels");
    if (!args.positional.empty() || !args.values.contains(QStringLiteral("location"))
        || !args.values.contains(QStringLiteral("stock")) || !args.values.contains(QStringLiteral("pdf")))
        return usageError(QStringLiteral("labels needs --location NAME, --stock NUMBER and --pdf OUT.pdf."), cmd);
    bool withLocation = true, withNumber = true, withName = true;
    if (args.values.contains(QStringLiteral("fields"))) {
        // Once --fields is given it replaces the default of all three: "number,name" prints those
        // two and leaves the location out. Blanks around a name and empty parts between commas are
        // ignored.
        withLocation = withNumber = withName = false;
        for (const QString& f : args.value(QStringLiteral("fields")).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString field = f.trimmed();
            if (field == QLatin1String("location"))
                withLocation = true;
            else if (field == QLatin1String("number"))
                withNumber = true;
            else if (field == QLatin1String("name"))
                withName = true;
            else
                return usageError(QStringLiteral("Unknown field '%1' (location, number, name).").arg(field), cmd);
        }
    }
    // The first size printed on that stock names its templates.
    const QString stock = args.value(QStringLiteral("stock")).trimmed();
    const LabelSize* size = nullptr;
    for (const LabelSize& s : LabelSizes())
        if (!size && s.stock == stock)
            size = &s;
    if (!size)
        return usageError(QStringLiteral("Unknown label stock '%1'.").arg(stock), cmd);
    QString templateName;
    int nameLength = kWholeItemName;
    // The template depends on the label size and on whether the item name is printed, so the
    // fields must be settled before this call.
    if (!LabelTemplateFor(size->text, withName, templateName, nameLength))
        return usageError(QStringLiteral("Unknown label stock '%1'.").arg(stock), cmd);
    const bool fromGiven = args.values.contains(QStringLiteral("from"));
    const bool toGiven = args.values.contains(QStringLiteral("to"));
    // Without --from the range begins at 1, and without --to it has no upper end but the largest
    // int. "--from 5" alone therefore means container 5 and all above it.
    const std::optional<int> first = fromGiven ? positiveNumber(args.value(QStringLiteral("from"))) : 1;
    const std::optional<int> last =
        toGiven ? positiveNumber(args.value(QStringLiteral("to"))) : std::numeric_limits<int>::max();
    // The two emptiness tests must come first, because the values are read only when both are
    // present. Equal numbers are allowed and select a single container.
    if (!first || !last || *first > *last)
        return usageError(QStringLiteral("--from and --to take container numbers, the first not above the last."), cmd);
    LabelOptions options;
    if (args.values.contains(QStringLiteral("start"))) {
        const QStringList at = args.value(QStringLiteral("start")).split(QLatin1Char(','));
        // Anything but two parts gives nothing for both, so "2" and "2,3,4" are refused while
        // "2,3" starts at row 2, column 3. Without --start the options keep their own defaults.
        const std::optional<int> row = at.size() == 2 ? positiveNumber(at[0]) : std::nullopt;
        const std::optional<int> column = at.size() == 2 ? positiveNumber(at[1]) : std::nullopt;
        if (!row || !column)
            return usageError(QStringLiteral("--start takes ROW,COL, both from 1."), cmd);
        options.startRow = *row;
        options.startColumn = *column;
    }
    if (!openDatabase(g))
        return kExitFailure;
    const int locID = locationID(args.value(QStringLiteral("location")));
    if (locID < 0)
        return kExitFailure;
    ReadLabelOffsets(templateName, options);
    const QString out = QFileInfo(args.value(QStringLiteral("pdf"))).absoluteFilePath();
    QString error;
    // The flag made from fromGiven and toGiven tells the writer that no range was asked for. The
    // numbers alone cannot say so, since "--from 1" yields the same range as no option at all.
    if (!WriteLabelsPdf(out, locID, templateName, withLocation, withNumber, withName, !(fromGiven || toGiven), *first,
                        *last, nameLength, options, error)) {
        printError(error);
        return kExitFailure;
    }
    // Its texts come from a protected file: for this user only.
    QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return kExitOk;
}

// Reads the password, one line, from standard input.
bool readPassword()
{
    std::string line;
    // Fails when the input ends before any character. A last line without a line break still
    // counts, and an empty line gets past this test to be refused by the password check below.
    if (!std::getline(std::cin, line) && line.empty()) {
        printError(QStringLiteral("No password on standard input."));
        return false;
    }
    QString password = QString::fromUtf8(line.data(), qsizetype(line.size()));
    // Input prepared with Windows line ends leaves a carriage return at the end of the line, which
    // would otherwise become part of the password. Blanks are kept, as they may belong to it.
    while (password.endsWith(QLatin1Char('\r')) || password.endsWith(QLatin1Char('\n')))
        password.chop(1);
    if (!isUsableDatabasePassword(password)) {
        printError(QStringLiteral("The password on standard input is empty or holds ';' or a control character."));
        return false;
    }
    // Sets the password for the whole process, so this has to happen before openDatabase or the
    // repair runs.
    useOnlyDatabasePassword(password);
    return true;
}

} // namespace

// The plain text of a database value, shared by the text, CSV and JSON output. A missing value
// gives an empty text, and dates take the ISO form whatever the locale.
QString CellText(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate: return value.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // A time of exactly midnight is taken as a date without a time: 2024-03-05 00:00 gives
        // "2024-03-05", while 14:30 on that day gives "2024-03-05T14:30:00".
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(Qt::ISODate);
        return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default: return value.toString();
    }
}

// Quotes a field only if it holds a comma, a quote or a line break. The text 5" disk, blue becomes
// "5"" disk, blue", with the inner quote doubled before the outer ones are added, as they must not
// be doubled themselves.
QString CsvField(const QString& text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n'))
        && !text.contains(QLatin1Char('\r')))
        return text;
    QString t = text;
    t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

// Takes the arguments without the program name, since the first text that is no option is read as
// the command. Options for the whole program must stand before the command: after it, --db is
// refused as unknown to that command.
int RunTool(const QStringList& arguments)
{
    Global g;
    qsizetype i = 0;
    for (; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--help")) {
            printProgramHelp();
            return kExitOk;
        }
        if (a == QLatin1String("--version")) {
            writeOut(QStringLiteral("ovtool %1\n").arg(QLatin1String(OV_VERSION_TEXT)));
            return kExitOk;
        }
        // Tested before the general --password prefix further down, which would otherwise refuse
        // this option too.
        if (a == QLatin1String("--password-stdin")) {
            g.passwordStdin = true;
        } else if (a == QLatin1String("--db")) {
            if (i + 1 >= arguments.size())
                return usageError(QStringLiteral("Option --db needs a file."));
            // An empty file name here has the same effect as no --db at all, because databasePath
            // then falls back to the settings.
            g.db = arguments[++i];
        } else if (a.startsWith(QLatin1String("--db="))) {
            g.db = a.mid(5);
        } else if (a.startsWith(QLatin1String("--password"))) {
            // Never a password on the command line: others can read it.
            return usageError(QStringLiteral("The password is read only from standard input (--password-stdin)."));
        } else if (a.startsWith(QLatin1Char('-'))) {
            return usageError(QStringLiteral("Unknown option '%1'.").arg(a));
        } else {
            break;
        }
    }
    if (i >= arguments.size())
        return usageError(QStringLiteral("No command given."));
    const QString command = arguments[i];
    const QStringList rest = arguments.mid(i + 1);
    const CommandHelp* help = commandHelp(command);
    if (!help)
        return usageError(QStringLiteral("Unknown command '%1'.").arg(command));

    // The options each command accepts. A command not named below, such as backup or check, keeps
    // both lists empty, so any option but --help is an error for it.
    QStringList valueOptions;
    QStringList flagOptions;
    if (command == QLatin1String("locations"))
        flagOptions = {QStringLiteral("json")};
    else if (command == QLatin1String("find"))
        valueOptions = {QStringLiteral("location")}, flagOptions = {QStringLiteral("csv"), QStringLiteral("json")};
    else if (command == QLatin1String("reminders"))
        valueOptions = {QStringLiteral("until")}, flagOptions = {QStringLiteral("csv"), QStringLiteral("json")};
    else if (command == QLatin1String("export") || command == QLatin1String("import"))
        valueOptions = {QStringLiteral("location")};
    else if (command == QLatin1String("report"))
        valueOptions = {QStringLiteral("pdf"), QStringLiteral("location"), QStringLiteral("subtitle")};
    else if (command == QLatin1String("labels"))
        valueOptions = {QStringLiteral("location"), QStringLiteral("stock"), QStringLiteral("pdf"),
                        QStringLiteral("from"),     QStringLiteral("to"),    QStringLiteral("start"),
                        QStringLiteral("fields")};
    const Args args = parseArgs(rest, valueOptions, flagOptions);
    // Help comes before the error, so "report --help --nonsense" still prints the help. With the
    // two the other way round parsing stops before it sees --help, and the error is shown.
    if (args.help) {
        printCommandHelp(*help);
        return kExitOk;
    }
    if (!args.error.isEmpty())
        return usageError(args.error, command);

    // Reads standard input before the command checks its own arguments, so a usage error found
    // later comes after the password line has been consumed.
    if (g.passwordStdin && !readPassword())
        return kExitFailure;
    // Returns without closeDatabase, because this command sets no current database.
    if (command == QLatin1String("check"))
        return cmdCheck(g, args);
    // Each command checks its usage before it opens the file.
    int status = kExitFailure;
    if (command == QLatin1String("locations"))
        status = cmdLocations(g, args);
    else if (command == QLatin1String("find"))
        status = cmdFind(g, args);
    else if (command == QLatin1String("reminders"))
        status = cmdReminders(g, args);
    else if (command == QLatin1String("export"))
        status = cmdExport(g, args);
    else if (command == QLatin1String("import"))
        status = cmdImport(g, args);
    else if (command == QLatin1String("report"))
        status = cmdReport(g, args);
    else if (command == QLatin1String("backup"))
        status = cmdBackup(g, args);
    else if (command == QLatin1String("labels"))
        status = cmdLabels(g, args);
    // Reached after success and failure alike, as the commands return their status here instead of
    // ending the program.
    closeDatabase();
    return status;
}

} // namespace ov::tool

/*
 * Runs the ovtool program as a child process on a real database and checks what a script would
 * see: exit code, both output streams and the files written. SetUp files a few papers, closes the
 * database and writes the settings that name it; ovtool() then starts the program in folders of
 * the test's own. The tests expect 0 for success, 1 for a failure that is told and 2 for a usage
 * error. Python, sqlcipher and pdftotext, run through external(), read the results back
 * independently of the program. The last test calls the cell formatting functions directly.
 */
#include "support/FilingFixture.h"

#include "tool/ToolCommands.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace ovtest;

namespace {

// The path comes from a build macro, so the tests run that very program and not one found through
// PATH.
const QString kOvtool = QStringLiteral(OVTOOL_PATH);

// What one finished process left behind. From ovtool() the code stays -1 when the program did not
// start, ran out of time or crashed, so it cannot be taken for one of the program's own codes 0, 1
// and 2.
struct Outcome {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Lets a failed check print the whole run with "<< r". The streams are written as C strings, so
// printing stops at a zero byte.
std::ostream& operator<<(std::ostream& os, const Outcome& r)
{
    return os << "exit " << r.code << "\nstdout:\n" << r.out.constData() << "\nstderr:\n" << r.err.constData();
}

// Looks along PATH. Tests use it to leave out a cross-check, or to skip altogether, where a
// program is not installed.
bool hasTool(const char* name)
{
    return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
}

// A program folder of its own with orvdesk's settings naming the file it
// last opened and where the report templates are.
class ToolProgramTest : public FilingDbTest {
protected:
    // The counts in the tests come from here. Cabinet has 4 containers with 1 and 3 filled, hence
    // "4, 2, 2" for capacity, filed and open; the second location has 2 with number 2 filled,
    // hence "2, 1, 1". Its name holds an apostrophe, quotes and a comma, so that quoting in CSV,
    // JSON and searches is put to the test. The empty drawer is the target for an import.
    void SetUp() override
    {
        FilingDbTest::SetUp();
        cabinet = makeLocation(QStringLiteral("Cabinet"), 4);
        quoted = makeLocation(QStringLiteral("Bob's \"Box\", red"), 2);
        makeLocation(QStringLiteral("Empty drawer"), 0);
        fileItem(cabinet, 1, QStringLiteral("Lease, flat 2"), QStringLiteral("rent \"deposit\""), 0,
                 QDateTime(QDate(2026, 1, 10), QTime(0, 0)));
        fileItem(cabinet, 3, QStringLiteral("Car insurance"), QStringLiteral("policy"), 0,
                 QDateTime(QDate(2027, 6, 1), QTime(0, 0)));
        fileItem(quoted, 2, QStringLiteral("Bob's lease"), QString());
        // The test's own connection is closed first, so that the program opens a file which this
        // process no longer holds.
        closeCurrent();
        writeSettings(dbPath());
    }

    // Can be called again in a test to replace the settings: the file is written anew, while
    // report templates already copied stay as they are, since QFile::copy does not overwrite. An
    // empty path stands for a program that has not opened a database yet.
    void writeSettings(const QString& lastDb)
    {
        // A report folder of the test's own, with the shipped templates: the
        // report database is made there, and the tests run side by side.
        const QString reports = programDir.filePath(QStringLiteral("Reports"));
        QDir().mkpath(reports);
        const QDir shipped(QStringLiteral(OV_TEST_REPORT_DIR));
        for (const QString& name : shipped.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(shipped.filePath(name), QDir(reports).filePath(name));
        QFile f(programDir.filePath(QStringLiteral("orvdesk.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The report folder is written with a trailing slash; the LastDB line is there even when
        // its value is empty.
        f.write("[Files]\nLastDB=" + lastDb.toUtf8() + "\nReportDir=" + reports.toUtf8() + "/\n");
    }

    // Runs the program once and waits for its end. Input goes to its standard input; a wrapper,
    // when given, is the command that is started in its place and receives the program's path and
    // arguments at its end.
    Outcome ovtool(const QStringList& args, const QByteArray& input = QByteArray(), const QStringList& wrapper = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Program, settings, runtime and cache folders all lie in this test's temporary folders.
        // The user's own settings have no say in the result, and tests running side by side do not
        // meet.
        env.insert(QStringLiteral("OV_PROGRAM_DIR"), programDir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
        env.insert(QStringLiteral("XDG_CACHE_HOME"), configDir.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));
        // A platform set for the test run itself is not passed on: the program has to manage
        // without that help, as it would when called from a script.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        // In a build with AddressSanitizer a leak report at exit would change the exit code the
        // tests look at.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work.path());
        // A wrapper (a shell in a namespace of its own) gets the program
        // and its arguments after its own.
        if (wrapper.isEmpty())
            p.start(kOvtool, args);
        else
            p.start(wrapper.front(), wrapper.mid(1) + QStringList{kOvtool} + args);
        Outcome r;
        if (!p.waitForStarted(10000))
            return r;
        if (!input.isEmpty())
            p.write(input);
        // Closed even when there is no input, so a command that reads standard input meets its end
        // instead of waiting for the time limit.
        p.closeWriteChannel();
        // Two minutes at most. After the kill the second wait collects the process, and the code
        // stays -1.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        // A crash must not look like a told failure, so it becomes -1 whatever number the system
        // gives.
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return r;
    }

    // Runs a program of the system on input; its output, or a failure.
    static Outcome external(const QString& program, const QStringList& args, const QByteArray& input = QByteArray(),
                            bool withExtension = false)
    {
        QProcess p;
        // An extension built with a sanitizer needs the sanitizer's runtime loaded first when its
        // host program was built without it. The macro is empty when there is no such runtime to
        // load.
        if (withExtension && !QStringLiteral(OV_SANITIZER_RUNTIMES).isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(OV_SANITIZER_RUNTIMES));
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
            p.setProcessEnvironment(env);
        }
        p.start(program, args);
        Outcome r;
        if (!p.waitForStarted(10000))
            return r;
        p.write(input);
        p.closeWriteChannel();
        p.waitForFinished(60000);
        r.out = p.readAllStandardOutput();
        r.err = p.readAllStandardError();
        r.code = p.exitCode();
        return r;
    }

    // The rows Python's csv module reads, as JSON lists (one a line).
    static QList<QStringList> pythonCsv(const QByteArray& csv)
    {
        // First step: Python reads the CSV and prints each row as a JSON list on one line.
        // splitlines(True) keeps the line ends, so that a line break inside a quoted field reaches
        // the csv reader.
        const Outcome r = external(
            QStringLiteral("python3"),
            {QStringLiteral("-c"), QStringLiteral("import csv,sys,json\n"
                                                  "for row in csv.reader(sys.stdin.buffer.read().decode('utf-8')"
                                                  ".splitlines(True)):\n    print(json.dumps(row))")},
            csv);
        QList<QStringList> rows;
        for (const QByteArray& line : r.out.split('\n')) {
            if (line.isEmpty())
                continue;
            // Second step: another Python run for each row prints its values one a line, which
            // spares a JSON reader here. A value with a line break in it would come back as two,
            // so the tests use none with this helper.
            const Outcome j =
                external(QStringLiteral("python3"),
                         {QStringLiteral("-c"), QStringLiteral("import json,sys\nfor v in json.loads(sys.stdin.read()):"
                                                               " print(v)")},
                         line);
            QStringList row = QString::fromUtf8(j.out).split(QLatin1Char('\n'));
            // print() ends the last value with a line break too: the row ["a", "b"] arrives as
            // "a\nb\n" and splits into "a", "b" and an empty piece, which is dropped here.
            row.removeLast();
            rows << row;
        }
        return rows;
    }

    static bool jsonToolAccepts(const QByteArray& json)
    {
        // The json.tool module ends with 0 only when the text parses as JSON.
        return external(QStringLiteral("python3"), {QStringLiteral("-m"), QStringLiteral("json.tool")}, json).code == 0;
    }

    // Location ids given out by SetUp, for the tests that compare the id column or query by it.
    int cabinet = 0;
    int quoted = 0;
    QTemporaryDir programDir;
    QTemporaryDir configDir;
    QTemporaryDir runtimeDir;
    QTemporaryDir work;
};

TEST_F(ToolProgramTest, FrameHelpVersionAndUsageErrors)
{
    Outcome r = ovtool({QStringLiteral("--version")});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.startsWith("ovtool ")) << r;

    r = ovtool({QStringLiteral("--help")});
    EXPECT_EQ(r.code, 0) << r;
    for (const char* c : {"locations", "find", "reminders", "export", "import", "report", "backup", "check"})
        EXPECT_TRUE(r.out.contains(c)) << c;

    // Help for a command needs none of its required arguments: "find --help" succeeds, although
    // "find" alone is a usage error below.
    for (const char* c : {"locations", "find", "reminders", "export", "import", "report", "backup", "check"}) {
        r = ovtool({QString::fromLatin1(c), QStringLiteral("--help")});
        EXPECT_EQ(r.code, 0) << c << r;
        EXPECT_TRUE(r.out.startsWith("Usage: ovtool")) << c << r;
    }

    // Usage errors: 2, a message on standard error, nothing on standard output.
    const QList<QStringList> usage = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("--bogus"), QStringLiteral("locations")},
        {QStringLiteral("--password=secret"), QStringLiteral("locations")},
        {QStringLiteral("locations"), QStringLiteral("--csvv")},
        {QStringLiteral("find")},
        {QStringLiteral("find"), QStringLiteral("a[b")},
        {QStringLiteral("find"), QStringLiteral("lease"), QStringLiteral("--csv"), QStringLiteral("--json")},
        {QStringLiteral("reminders"), QStringLiteral("--until"), QStringLiteral("next week")},
        {QStringLiteral("export"), QStringLiteral("out.txt")},
        {QStringLiteral("report"), QStringLiteral("everything"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")},
        {QStringLiteral("report"), QStringLiteral("items")},
        {QStringLiteral("report"), QStringLiteral("categories"), QStringLiteral("--location"),
         QStringLiteral("Cabinet"), QStringLiteral("--pdf"), QStringLiteral("x.pdf")},
        {QStringLiteral("backup")},
    };
    // The first row is empty, so the program called with no arguments at all counts as a usage
    // error too. The others are wrong in different ways: an unknown command or option, an argument
    // left out, two output formats at once, a search text with an unclosed bracket, a date in
    // words, or a location for a report that takes none.
    for (const QStringList& args : usage) {
        r = ovtool(args);
        EXPECT_EQ(r.code, 2) << args.join(QLatin1Char(' ')).toStdString() << r;
        EXPECT_TRUE(r.err.startsWith("ovtool: ")) << r;
        EXPECT_TRUE(r.out.isEmpty()) << r;
    }
    // A usage error is one whatever the file: told before it is opened.
    r = ovtool({QStringLiteral("--db"), work.filePath(QStringLiteral("missing.ovd")), QStringLiteral("find")});
    // A file that does not exist gives 1 when the command is well formed. The 2 here, and a
    // message without the file's name, show that the arguments were judged first.
    EXPECT_EQ(r.code, 2) << r;
    EXPECT_FALSE(r.err.contains("missing.ovd")) << r;

    // The password never on the command line, and not echoed.
    EXPECT_FALSE(ovtool({QStringLiteral("--password=secret"), QStringLiteral("locations")}).err.contains("secret"));

    r = ovtool({QStringLiteral("labels"), QStringLiteral("--location"), QStringLiteral("Cabinet")});
    EXPECT_EQ(r.code, 2) << r; // no stock, no PDF
}

TEST_F(ToolProgramTest, LocationsAsTextAndJson)
{
    Outcome r = ovtool({QStringLiteral("locations")});
    ASSERT_EQ(r.code, 0) << r;
    const QStringList lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The heading and three locations, sorted by name. It is an ASSERT because the checks below
    // index into the list.
    ASSERT_EQ(lines.size(), 4) << r;
    EXPECT_EQ(lines[0], QStringLiteral("id\tname\tcapacity\tfiled\topen"));
    // section() from field 1 leaves out the id, so these two rows are compared by name and counts
    // only.
    EXPECT_EQ(lines[1].section(QLatin1Char('\t'), 1), QStringLiteral("Bob's \"Box\", red\t2\t1\t1"));
    EXPECT_EQ(lines[2], QStringLiteral("%1\tCabinet\t4\t2\t2").arg(cabinet));
    EXPECT_EQ(lines[3].section(QLatin1Char('\t'), 1), QStringLiteral("Empty drawer\t0\t0\t0"));

    r = ovtool({QStringLiteral("locations"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(jsonToolAccepts(r.out)) << r;
    // JSON puts a backslash before each quote of the name; the apostrophe and the comma stay as
    // they are.
    EXPECT_TRUE(r.out.contains("\"name\": \"Bob's \\\"Box\\\", red\"")) << r;
    EXPECT_TRUE(r.out.contains("\"filed\": 2")) << r;
}

TEST_F(ToolProgramTest, FindRowsReadBackByPythonCsv)
{
    Outcome r = ovtool({QStringLiteral("find"), QStringLiteral("lease"), QStringLiteral("--csv")});
    ASSERT_EQ(r.code, 0) << r;
    const QList<QStringList> rows = pythonCsv(r.out);
    // The heading and two matches: the lease in Cabinet and the one in Bob's box. Car insurance
    // does not match.
    ASSERT_EQ(rows.size(), 3) << r;
    EXPECT_EQ(rows[0],
              (QStringList{"id", "location", "number", "item", "category", "keywords", "action_date", "status"}));
    // By location name, then container number.
    EXPECT_EQ(rows[1].mid(1, 4), (QStringList{"Bob's \"Box\", red", "2", "Bob's lease", ""}));
    // Item and keywords come back with their comma and quotes whole, which shows that the quoting
    // is what a standard CSV reader expects. The id in front is left out of the comparison.
    EXPECT_EQ(rows[2].mid(1, 7),
              (QStringList{"Cabinet", "1", "Lease, flat 2", "", "rent \"deposit\"", "2026-01-10", "1"}));

    // One location, its name holding quotes and a comma.
    r = ovtool({QStringLiteral("find"), QStringLiteral("lease"), QStringLiteral("--location"),
                QStringLiteral("Bob's \"Box\", red")});
    ASSERT_EQ(r.code, 0) << r;
    // Two line ends: the heading and a single paper. The lease in Cabinet matches the text but not
    // the location.
    EXPECT_EQ(r.out.count('\n'), 2) << r;
    EXPECT_TRUE(r.out.contains("Bob's lease")) << r;

    // A quote in the search text is a text like any other; a location's
    // name matching brings its open containers too, as fast find shows them.
    r = ovtool({QStringLiteral("find"), QStringLiteral("Bob's")});
    ASSERT_EQ(r.code, 0) << r;
    // Three lines: the heading, container 1, which is open, and container 2 with Bob's lease.
    EXPECT_EQ(r.out.count('\n'), 3) << r;
    EXPECT_TRUE(r.out.contains("\t1\t(open)\t")) << r;

    r = ovtool({QStringLiteral("find"), QStringLiteral("lease"), QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(jsonToolAccepts(r.out)) << r;

    r = ovtool(
        {QStringLiteral("find"), QStringLiteral("lease"), QStringLiteral("--location"), QStringLiteral("Nowhere")});
    // The command is well formed and only the location is unknown, so this is a failure (1) and
    // not a usage error (2). Standard output stays empty, so a script reading it gets no half
    // result.
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("There is no location named 'Nowhere'.")) << r;
    EXPECT_TRUE(r.out.isEmpty()) << r;
}

TEST_F(ToolProgramTest, RemindersByDate)
{
    Outcome r = ovtool({QStringLiteral("reminders"), QStringLiteral("--until"), QStringLiteral("2026-12-31")});
    ASSERT_EQ(r.code, 0) << r;
    // The two tabs enclose an empty field between the item and its date.
    EXPECT_TRUE(r.out.contains("Lease, flat 2\t\t2026-01-10")) << r;
    EXPECT_FALSE(r.out.contains("Car insurance")) << r;

    // The limit itself counts: Car insurance has its date on 2027-06-01 and must be listed. Both
    // papers then appear, the earlier date first.
    r = ovtool({QStringLiteral("reminders"), QStringLiteral("--until"), QStringLiteral("2027-06-01"),
                QStringLiteral("--json")});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(jsonToolAccepts(r.out)) << r;
    EXPECT_TRUE(r.out.contains("\"action_date\": \"2027-06-01\"")) << r;
    EXPECT_LT(r.out.indexOf("Lease, flat 2"), r.out.indexOf("Car insurance")) << r;
}

TEST_F(ToolProgramTest, ExportReadByPythonCsvAndImportedBack)
{
    const QString out = work.filePath(QStringLiteral("cabinet.txt"));
    Outcome r = ovtool({QStringLiteral("export"), QStringLiteral("--location"), QStringLiteral("Cabinet"), out});
    ASSERT_EQ(r.code, 0) << r;
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = pythonCsv(f.readAll());
    // One row for each of Cabinet's four containers, without a heading. Rows 0 and 2 are therefore
    // containers 1 and 3, and the open ones are rows too.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0], (QStringList{"1", "Lease, flat 2", "rent \"deposit\""}));
    EXPECT_EQ(rows[2], (QStringList{"3", "Car insurance", "policy"}));
    // The same values as the sqlcipher tool reads from the file.
    if (hasTool("sqlcipher")) {
        // Reads the same rows straight from the file, past the program's own code. The program's
        // engine extension is loaded for it, and the row order is that of the export.
        const Outcome s = external(
            QStringLiteral("sqlcipher"), {dbPath()},
            QStringLiteral(
                "PRAGMA key = 'vomqa51k';\n.load " OV_SQLITE_EXTENSION "\n.mode csv\n"
                "SELECT CAST(NumItemID AS INTEGER), ItemName, coalesce(Keywords, '') FROM Items WHERE LocID = %1 "
                "ORDER BY NumItemID;\n")
                .arg(cabinet)
                .toUtf8(),
            true);
        QList<QStringList> stored = pythonCsv(s.out);
        // Guards front() below, and prints both streams when the tool could not read the file.
        ASSERT_FALSE(stored.isEmpty()) << s;
        // The tool may answer the key statement with a line "ok", which then stands before the
        // rows and is no part of them.
        if (stored.front() == QStringList{QStringLiteral("ok")})
            stored.removeFirst();
        // An open container is stored with the name "(open)" but exported with an empty one, so
        // the stored rows are brought to the exported form before they are compared.
        for (QStringList& row : stored)
            if (row.value(1) == QStringLiteral("(open)"))
                row[1].clear();
        EXPECT_EQ(stored, rows) << s;
    }

    // The drawer was made with capacity 0, so the import has to make room for the four rows
    // itself.
    r = ovtool({QStringLiteral("import"), QStringLiteral("--location"), QStringLiteral("Empty drawer"), out});
    ASSERT_EQ(r.code, 0) << r;
    r = ovtool({QStringLiteral("find"), QStringLiteral("Car insurance"), QStringLiteral("--location"),
                QStringLiteral("Empty drawer")});
    ASSERT_EQ(r.code, 0) << r;
    // The heading and the one imported paper; the original in Cabinet is kept out by the location.
    EXPECT_EQ(r.out.count('\n'), 2) << r;

    // A location with papers in it takes no import; a missing file neither.
    r = ovtool({QStringLiteral("import"), QStringLiteral("--location"), QStringLiteral("Cabinet"), out});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.startsWith("ovtool: ")) << r;
    r = ovtool({QStringLiteral("import"), QStringLiteral("--location"), QStringLiteral("Bob's \"Box\", red"),
                work.filePath(QStringLiteral("missing.txt"))});
    EXPECT_EQ(r.code, 1) << r;
    // "Bob's" is only the start of a location's name, and the whole name is needed.
    r = ovtool({QStringLiteral("export"), QStringLiteral("--location"), QStringLiteral("Bob's"), out});
    EXPECT_EQ(r.code, 1) << r;
}

TEST_F(ToolProgramTest, BackupAndCheck)
{
    const QString backup = work.filePath(QStringLiteral("nightly.ovd"));
    Outcome r = ovtool({QStringLiteral("backup"), backup});
    ASSERT_EQ(r.code, 0) << r;
    // A backup holds the same papers as the database, so the group must not be able to read it,
    // and others neither read nor write it.
    EXPECT_EQ(QFileInfo(backup).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    // The backup is opened as a database in its own right and must give the same counts for
    // Cabinet: capacity 4, 2 filed, 2 open.
    r = ovtool({QStringLiteral("--db"), backup, QStringLiteral("locations")});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("Cabinet\t4\t2\t2")) << r;
    if (hasTool("sqlcipher")) {
        // The program's collations come with its engine extension.
        const Outcome s =
            external(QStringLiteral("sqlcipher"), {backup},
                     "PRAGMA key = 'vomqa51k';\n.load " OV_SQLITE_EXTENSION "\nPRAGMA integrity_check;\n", true);
        EXPECT_EQ(s.out.trimmed(), QByteArray("ok")) << s;
    }

    // Once on the database named in the settings, once on the backup given with --db.
    r = ovtool({QStringLiteral("check")});
    EXPECT_EQ(r.code, 0) << r;
    r = ovtool({QStringLiteral("--db"), backup, QStringLiteral("check")});
    EXPECT_EQ(r.code, 0) << r;
}

// A disk that fills up (a 16 KiB tmpfs, mounted in a namespace of the run's
// own): no backup file and no work file is left there, the failure is told
// and the database is as it was.
TEST_F(ToolProgramTest, BackupOnAFullDiskFailsCleanly)
{
    // Tries the namespace on a command that does nothing else. Some systems do not let an ordinary
    // user have one, and then the test is skipped rather than failed.
    if (QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("-rm"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "no mount namespace to be had here";
    // The test means something only if the backup cannot fit: the database must be larger than
    // twice the 16 KiB disk.
    ASSERT_GT(QFileInfo(dbPath()).size(), 32 * 1024);
    const QString disk = work.filePath(QStringLiteral("disk"));
    ASSERT_TRUE(QDir().mkpath(disk));
    // ovtool() puts the program's path and arguments after the wrapper, so in the script they are
    // $0 and $@. Status 77 marks a mount that failed, to tell it from the program's own codes. The
    // program's status is kept in rc while the folder is listed, which has to happen here because
    // the mount is gone once the namespace ends.
    const QString script = QStringLiteral("mount -t tmpfs -o size=16k tmpfs '%1' || exit 77; \"$0\" \"$@\"; "
                                          "rc=$?; echo left: $(ls -A '%1'); exit $rc")
                               .arg(disk);
    Outcome r = ovtool(
        {QStringLiteral("backup"), disk + QStringLiteral("/full.ovd")}, {},
        {QStringLiteral("unshare"), QStringLiteral("-rm"), QStringLiteral("bash"), QStringLiteral("-c"), script});
    ASSERT_NE(r.code, 77) << r;
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("ovtool: ")) << r;
    // Nothing after "left:" means that the listing was empty, hidden files included.
    EXPECT_TRUE(r.out.endsWith("left:\n")) << r;
    r = ovtool({QStringLiteral("locations")});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("Cabinet\t4\t2\t2")) << r;
}

// A nightly run from cron while orvdesk has the file open.
TEST_F(ToolProgramTest, BackupWhileOrvdeskHasTheFileOpen)
{
    // orvdesk gets folders of its own, apart from those ovtool() uses, so neither program reads or
    // writes the other's settings.
    QTemporaryDir deskDir;
    QTemporaryDir deskConfig;
    QTemporaryDir deskRuntime;
    QFile ini(deskDir.filePath(QStringLiteral("orvdesk.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Nobody is there to answer, so the tips and the question about a backup are turned off.
    ini.write("[StartUp]\nFirstTime=2026-01-01 10:00:00\n[Files]\nRootPath=/tmp\n"
              "[AppOptions]\nShowStartupTips=0\nShowTips=0\nPromptForBackup=0\n");
    ini.close();
    QProcess orvdesk;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("OV_PROGRAM_DIR"), deskDir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), deskRuntime.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), deskConfig.path());
    env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    orvdesk.setProcessEnvironment(env);
    orvdesk.setWorkingDirectory(deskDir.path());
    orvdesk.start(QStringLiteral(OV_TEST_PROGRAM_DIR "/orvdesk"), {dbPath()});
    ASSERT_TRUE(orvdesk.waitForStarted(10000));
    QElapsedTimer t;
    t.start();
    // orvdesk writes the path it opened into its settings, and that is the sign awaited here,
    // looked for every 100 ms for at most 30 seconds. The file is closed and opened again on each
    // pass to see the new contents. The slash after "LastDB=" makes sure that an absolute path is
    // there and not just an empty entry.
    while (!ini.open(QIODevice::ReadOnly) || !ini.readAll().contains("LastDB=/")) {
        ini.close();
        ASSERT_LT(t.elapsed(), 30000) << orvdesk.readAllStandardError().toStdString();
        QThread::msleep(100);
    }
    ini.close();
    // Leaves orvdesk a moment to finish its start after the entry was written.
    QThread::msleep(1000);
    // If orvdesk had already ended, the backup below would be of a file that nobody holds open,
    // and the test would prove nothing.
    ASSERT_EQ(orvdesk.state(), QProcess::Running);

    const QString backup = work.filePath(QStringLiteral("nightly.ovd"));
    Outcome r = ovtool({QStringLiteral("backup"), backup});
    EXPECT_EQ(r.code, 0) << r;
    r = ovtool({QStringLiteral("--db"), backup, QStringLiteral("locations")});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("Cabinet\t4\t2\t2")) << r;
    r = ovtool({QStringLiteral("find"), QStringLiteral("lease")});
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("Lease, flat 2")) << r;
    // The backup and the search must not have brought down the program that holds the file.
    EXPECT_EQ(orvdesk.state(), QProcess::Running);
    orvdesk.kill();
    // Waits for the process to be gone before its temporary folders are removed at the end of the
    // scope.
    orvdesk.waitForFinished(10000);
}

// A file damaged in its middle: every command ends as a success or a told
// failure (never a crash, never another status); check repairs it and keeps
// the damaged original beside it.
TEST_F(ToolProgramTest, DamagedFile)
{
    const QString damaged = work.filePath(QStringLiteral("damaged.ovd"));
    // Works on a copy, so the fixture's own database stays whole.
    ASSERT_TRUE(QFile::copy(dbPath(), damaged));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        // The last page: rows, not the schema.
        ASSERT_TRUE(f.seek(size - 4096 + 512));
        QByteArray noise(2048, '\0');
        // A fixed start value gives the same noise in each run, so a failure can be repeated. The
        // top byte is taken because the low bits of such a generator repeat after a few steps.
        quint32 x = 12345;
        for (char& c : noise) {
            x = x * 1103515245u + 12345u;
            c = char(x >> 24);
        }
        f.write(noise);
    }
    const QList<QStringList> commands = {
        {QStringLiteral("locations")},
        {QStringLiteral("find"), QStringLiteral("a"), QStringLiteral("--csv")},
        {QStringLiteral("reminders"), QStringLiteral("--until"), QStringLiteral("2030-01-01")},
        {QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--pdf"),
         work.filePath(QStringLiteral("d.pdf"))},
    };
    for (const QStringList& c : commands) {
        const Outcome r = ovtool(QStringList{QStringLiteral("--db"), damaged} + c);
        // Either result is allowed, since it depends on whether the command touches the damaged
        // page. A crash (-1) or a usage error (2) is not.
        EXPECT_TRUE(r.code == 0 || r.code == 1) << c.join(QLatin1Char(' ')).toStdString() << r;
        if (r.code == 1) {
            EXPECT_TRUE(r.err.contains("ovtool: ")) << r;
        }
    }
    Outcome r = ovtool({QStringLiteral("--db"), damaged, QStringLiteral("check")});
    // check ends with 0 once the repair has succeeded, so the exit code alone does not tell a
    // repaired file from a whole one; the message on standard error does.
    EXPECT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.err.contains("repaired")) << r;
    // The file's base name is "damaged", so the original kept beside it has a name that starts
    // with "damaged damaged"; the star covers whatever follows.
    EXPECT_FALSE(QDir(work.path()).entryList({QStringLiteral("damaged damaged *.ovd")}).isEmpty()) << r;
    r = ovtool({QStringLiteral("--db"), damaged, QStringLiteral("locations")});
    EXPECT_EQ(r.code, 0) << r;
}

TEST_F(ToolProgramTest, BadFilesAndPasswords)
{
    QFile text(work.filePath(QStringLiteral("notes.ovd")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("These are not the papers you are looking for.\n");
    text.close();
    // One path with no file behind it and one file that is no database. The same three commands
    // must fail on both with a told error.
    const QStringList files = {work.filePath(QStringLiteral("missing.ovd")), text.fileName()};
    for (const QString& file : files) {
        for (const char* command : {"locations", "check", "backup"}) {
            QStringList args{QStringLiteral("--db"), file, QString::fromLatin1(command)};
            // backup needs a target as well; without one it would end with 2 for wrong usage and
            // not get as far as the file.
            if (QLatin1String(command) == QLatin1String("backup"))
                args << work.filePath(QStringLiteral("b.ovd"));
            const Outcome r = ovtool(args);
            EXPECT_EQ(r.code, 1) << file.toStdString() << " " << command << r;
            EXPECT_TRUE(r.err.startsWith("ovtool: ")) << r;
        }
    }
    // Neither failed backup may leave a target file behind.
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("b.ovd"))));

    // The password from standard input is the only one tried.
    Outcome r = ovtool({QStringLiteral("--password-stdin"), QStringLiteral("locations")}, "not-the-password\n");
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("password")) << r;
    // The refusal may speak of the password but must not repeat what was typed.
    EXPECT_FALSE(r.err.contains("not-the-password")) << r;
    // The line break after the password is not taken as a part of it.
    r = ovtool({QStringLiteral("--password-stdin"), QStringLiteral("locations")}, "vomqa51k\n");
    EXPECT_EQ(r.code, 0) << r;
    // Standard input is empty here. The other tests open this database without giving a password,
    // so a failure shows that the option leaves no fallback to that way in.
    r = ovtool({QStringLiteral("--password-stdin"), QStringLiteral("locations")});
    EXPECT_EQ(r.code, 1) << r;

    // No --db and orvdesk never opened one.
    writeSettings(QString());
    r = ovtool({QStringLiteral("locations")});
    EXPECT_EQ(r.code, 1) << r;
    // With no database to fall back on, the message has to name the option that gives one.
    EXPECT_TRUE(r.err.contains("--db")) << r;
}

TEST_F(ToolProgramTest, ReportsAsPdf)
{
    const QString pdf = work.filePath(QStringLiteral("items.pdf"));
    Outcome r = ovtool({QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--pdf"), pdf,
                        QStringLiteral("--location"), QStringLiteral("Cabinet")});
    ASSERT_EQ(r.code, 0) << r;
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The report shows the contents of the papers, so it gets the same restricted permissions as a
    // backup.
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    if (hasTool("pdftotext")) {
        const Outcome t = external(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        ASSERT_EQ(t.code, 0) << t;
        const qsizetype lease = t.out.indexOf("Lease, flat 2");
        const qsizetype car = t.out.indexOf("Car insurance");
        // indexOf gives -1 for a text that is absent. Car insurance must come after the lease, as
        // container 3 follows 1, and the paper from the other location must not appear.
        EXPECT_GE(lease, 0) << t.out.constData();
        EXPECT_GT(car, lease) << t.out.constData();
        EXPECT_FALSE(t.out.contains("Bob's lease")) << t.out.constData();
        EXPECT_TRUE(t.out.contains("Page 1 of 1")) << t.out.constData();
    }
    // Every kind is made without a location, so the reports run over the whole database. They are
    // checked only for success and for a file that is not empty.
    for (const char* kind : {"items", "index", "retention", "categories", "locations", "transfers"}) {
        const QString out = work.filePath(QString::fromLatin1(kind) + QStringLiteral(".pdf"));
        r = ovtool({QStringLiteral("report"), QString::fromLatin1(kind), QStringLiteral("--pdf"), out,
                    QStringLiteral("--subtitle"), QStringLiteral("For the accountant")});
        EXPECT_EQ(r.code, 0) << kind << r;
        EXPECT_GT(QFileInfo(out).size(), 0) << kind;
    }
    r = ovtool({QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--pdf"), pdf,
                QStringLiteral("--location"), QStringLiteral("Nowhere")});
    EXPECT_EQ(r.code, 1) << r;
    // The folder does not exist, and the program is expected to say so rather than to create it.
    r = ovtool({QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--pdf"),
                work.filePath(QStringLiteral("no/such/folder/x.pdf"))});
    EXPECT_EQ(r.code, 1) << r;
    EXPECT_TRUE(r.err.contains("could not be written")) << r;
}

// Labels of a location on a stock: every container's label in order, the
// range and the start position taken, bad options refused before the file.
TEST_F(ToolProgramTest, LabelsOnASheet)
{
    const QString pdf = work.filePath(QStringLiteral("labels.pdf"));
    Outcome r = ovtool({QStringLiteral("labels"), QStringLiteral("--location"), QStringLiteral("Cabinet"),
                        QStringLiteral("--stock"), QStringLiteral("5066"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_EQ(QFileInfo(pdf).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther), 0);
    if (hasTool("pdftotext")) {
        const Outcome t = external(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        ASSERT_EQ(t.code, 0) << t;
        // Only "Lease, flat" is looked for, so the check still holds when the label breaks the
        // line before the 2.
        const qsizetype lease = t.out.indexOf("Lease, flat");
        const qsizetype car = t.out.indexOf("Car insurance");
        EXPECT_GE(lease, 0) << t.out.constData();
        EXPECT_GT(car, lease) << t.out.constData();
    }
    const QString range = work.filePath(QStringLiteral("range.pdf"));
    // From 3 to 3 leaves a single label, that of Car insurance in container 3; the lease in
    // container 1 must not be on the sheet.
    r = ovtool({QStringLiteral("labels"), QStringLiteral("--location"), QStringLiteral("Cabinet"),
                QStringLiteral("--stock"), QStringLiteral("5267"), QStringLiteral("--pdf"), range,
                QStringLiteral("--from"), QStringLiteral("3"), QStringLiteral("--to"), QStringLiteral("3"),
                QStringLiteral("--start"), QStringLiteral("2,3"), QStringLiteral("--fields"), QStringLiteral("name")});
    ASSERT_EQ(r.code, 0) << r;
    if (hasTool("pdftotext")) {
        const Outcome t = external(QStringLiteral("pdftotext"), {range, QStringLiteral("-")});
        EXPECT_TRUE(t.out.contains("Car insurance")) << t.out.constData();
        EXPECT_FALSE(t.out.contains("Lease")) << t.out.constData();
    }
    // Each row goes wrong in one option only: an unknown stock, an unknown field, a range that
    // runs backwards (4 to 2) and a start position with a 0 in it.
    const struct {
        QStringList extra;
        int code;
    } bad[] = {
        {{QStringLiteral("--stock"), QStringLiteral("9999")}, 2},
        {{QStringLiteral("--stock"), QStringLiteral("5066"), QStringLiteral("--fields"), QStringLiteral("colour")}, 2},
        {{QStringLiteral("--stock"), QStringLiteral("5066"), QStringLiteral("--from"), QStringLiteral("4"),
          QStringLiteral("--to"), QStringLiteral("2")},
         2},
        {{QStringLiteral("--stock"), QStringLiteral("5066"), QStringLiteral("--start"), QStringLiteral("0,1")}, 2},
    };
    for (const auto& c : bad) {
        QStringList args{QStringLiteral("labels"), QStringLiteral("--location"), QStringLiteral("Cabinet"),
                         QStringLiteral("--pdf"), work.filePath(QStringLiteral("bad.pdf"))};
        args << c.extra;
        r = ovtool(args);
        EXPECT_EQ(r.code, c.code) << c.extra.join(QLatin1Char(' ')).toStdString() << r;
    }
    // The four refused calls all named this file, so it shows that options are judged before
    // anything is written.
    EXPECT_FALSE(QFileInfo::exists(work.filePath(QStringLiteral("bad.pdf"))));
    r = ovtool({QStringLiteral("labels"), QStringLiteral("--location"), QStringLiteral("Nowhere"),
                QStringLiteral("--stock"), QStringLiteral("5066"), QStringLiteral("--pdf"), pdf});
    // An unknown location is a failure (1), unlike the bad options above (2), because the database
    // has to be asked about it.
    EXPECT_EQ(r.code, 1) << r;
}

// A person at a terminal sees the steps of a long report and a backup; a
// script that reads standard error sees none of them.
TEST_F(ToolProgramTest, LongWorkTellsItsStepsOnlyToATerminal)
{
    if (!hasTool("script"))
        GTEST_SKIP() << "script (util-linux) is not installed";
    // script runs the command on a terminal of its own; both streams come
    // back through it as standard output.
    const QStringList onATerminal{QStringLiteral("bash"), QStringLiteral("-c"),
                                  QStringLiteral("exec script -qec \"$(printf '%q ' \"$@\")\" /dev/null"),
                                  QStringLiteral("_")};
    const QString pdf = work.filePath(QStringLiteral("steps.pdf"));
    const QStringList report{QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--pdf"), pdf};
    // script takes its command as one string, so printf '%q ' quotes each argument for it. The "_"
    // fills $0, which puts the program's path into "$@" along with its arguments. The -e option
    // passes the program's exit code on, and without it the check of r.code would say nothing
    // about the report.
    Outcome r = ovtool(report, QByteArray(), onATerminal);
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("rows read, laying out the pages")) << r;
    EXPECT_TRUE(r.out.contains("pages, writing")) << r;
    r = ovtool({QStringLiteral("backup"), work.filePath(QStringLiteral("steps.ovd"))}, QByteArray(), onATerminal);
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_TRUE(r.out.contains("Making a backup database")) << r;

    // The same two jobs with standard error on a pipe, which is not a terminal, so the step
    // messages have to stay away.
    r = ovtool(report);
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_FALSE(r.err.contains("rows read")) << r;
    r = ovtool({QStringLiteral("backup"), work.filePath(QStringLiteral("quiet.ovd"))});
    ASSERT_EQ(r.code, 0) << r;
    EXPECT_FALSE(r.err.contains("Making a backup database")) << r;
}

// Many pages: every row once and in order, each page numbered of the whole.
TEST_F(ToolProgramTest, ItemListOfManyPagesThroughPdftotext)
{
    if (!hasTool("pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    // SetUp has closed the database, so it is opened again for filing and closed once more before
    // the program runs.
    ASSERT_TRUE(openAsCurrent(dbPath()));
    const int archive = makeLocation(QStringLiteral("Archive"), 150);
    // The padded numbers, 001 to 150, keep one name from being a part of another, as "Folder 1"
    // would be of "Folder 10", and make the order of names that of the containers.
    for (int n = 1; n <= 150; ++n)
        fileItem(archive, n, QStringLiteral("Folder %1").arg(n, 3, 10, QLatin1Char('0')));
    closeCurrent();
    const QString pdf = work.filePath(QStringLiteral("archive.pdf"));
    const Outcome r = ovtool({QStringLiteral("report"), QStringLiteral("items"), QStringLiteral("--location"),
                              QStringLiteral("Archive"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(r.code, 0) << r;
    const Outcome t = external(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(t.code, 0) << t;
    QList<QByteArray> pages = t.out.split('\f');
    // pdftotext ends each page with a form feed, so three pages split into four pieces, the last
    // of them blank.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    ASSERT_GT(pages.size(), 1) << t.out.constData();
    // With three pages the first must say "Page 1 of 3": the total is known on the first page
    // already.
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size()).toUtf8()))
            << "page " << i + 1 << pages[i].constData();
    // The position of the name found last. It starts at -1, so the first name may stand at 0, and
    // a name that is absent gives -1, which is not greater and fails as well.
    qsizetype at = -1;
    for (int n = 1; n <= 150; ++n) {
        const QByteArray name = QStringLiteral("Folder %1").arg(n, 3, 10, QLatin1Char('0')).toUtf8();
        const qsizetype next = t.out.indexOf(name);
        ASSERT_GT(next, at) << name.constData();
        // A second search from just behind the first hit catches a row that was printed twice, for
        // instance at a page break.
        EXPECT_EQ(t.out.indexOf(name, next + 1), -1) << name.constData();
        at = next;
    }
}

TEST(ToolCells, CsvAndDates)
{
    // Quotes are put round a field only where it needs them: for a comma, a quote, which is
    // doubled inside, or a line break, which stays as it is.
    EXPECT_EQ(ov::tool::CsvField(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(ov::tool::CsvField(QStringLiteral("a \"b\", c")), QStringLiteral("\"a \"\"b\"\", c\""));
    EXPECT_EQ(ov::tool::CsvField(QStringLiteral("two\nlines")), QStringLiteral("\"two\nlines\""));
    // A time of midnight is left out and gives a plain date; any other time follows a "T" with two
    // digits for each part, so 9:05:01 becomes 09:05:01. A null value gives an empty cell.
    EXPECT_EQ(ov::tool::CellText(QDateTime(QDate(2026, 3, 4), QTime(0, 0))), QStringLiteral("2026-03-04"));
    EXPECT_EQ(ov::tool::CellText(QDateTime(QDate(2026, 3, 4), QTime(9, 5, 1))), QStringLiteral("2026-03-04T09:05:01"));
    EXPECT_EQ(ov::tool::CellText(QVariant()), QString());
}

} // namespace

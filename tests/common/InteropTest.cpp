// A different reader agrees with ours, and an interrupted write never leaves
// a broken file.

#include "SettingsTestSupport.h"

#include "common/ProfileFile.h"
#include "common/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace ov;
using ovtest::readBytes;
using ovtest::writeBytes;

namespace {

// The options make Python read the file as strictly and literally as possible. Only = separates,
// so Key:with:colons stays one key; optionxform keeps the case of keys; strict turns a duplicate
// section or key into an error and so into a nonzero exit code. The odd default section name keeps
// any real section from being treated as defaults.
const char* kPythonReader = R"PY(
import configparser, json, sys
cp = configparser.ConfigParser(interpolation=None, delimiters=('=',), comment_prefixes=(';', '#'),
                               strict=True, default_section='\x01no default')
cp.optionxform = str
with open(sys.argv[1], encoding='utf-8') as f:
    cp.read_file(f)
json.dump({s: dict(cp.items(s)) for s in cp.sections()}, sys.stdout)
)PY";

} // namespace

TEST(ProfileInterop, PythonConfigParserReadsTheSameValues)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), "; written by hand\r\n[Files]\r\nRootPath=/opt/Orvane/Program\r\n");
    // Some rows differ from others only in case: files/rootpath must replace the RootPath already
    // in the file, and StartUp must join the section begun as StartUP.
    const QList<QStringList> writes = {
        {"Files", "LastDB", ""},
        {"Files", "DataDir", "/home/user/My Files/Database/"},
        {"AppOptions", "EditGrids", "-1"},
        {"AppOptions", "ReminderHorizon", "7"},
        {"Browser", "LastViewSearch Results", "Tab = 3; not a comment"},
        {"BrowserColumns", "Width_Item Name", "2400"},
        {"Location List", "Caption", "Location  List"},
        {"Warnings", "Key:with:colons", "Off"},
        {"FastFind", "Item0", QString::fromUtf8("Müller #2 – receipts")},
        {"files", "rootpath", "/srv/orvane"},
        {"StartUP", "ResX", "1024"},
        {"StartUp", "FirstTime", "2026-12-21 08:00:00"},
    };
    for (const QStringList& w : writes)
        ASSERT_TRUE(WriteIni(w[0], w[1], w[2], d.ini()));

    QProcess py;
    // With -c the first extra argument is sys.argv[1], which is where the script looks for the
    // file.
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), QLatin1String(kPythonReader), d.ini()});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().constData();
    const QJsonObject parsed = QJsonDocument::fromJson(py.readAllStandardOutput()).object();

    // Every key python sees reads the same through ReadIni, and the other way round.
    int keys = 0;
    for (auto s = parsed.begin(); s != parsed.end(); ++s) {
        const QJsonObject section = s.value().toObject();
        for (auto k = section.begin(); k != section.end(); ++k) {
            ++keys;
            EXPECT_EQ(ReadIni(s.key(), k.key(), d.ini()), k.value().toString())
                << qPrintable(s.key()) << " / " << qPrintable(k.key());
        }
    }
    // Twelve writes replace one existing key and add eleven, which makes twelve in all.
    EXPECT_EQ(keys, 12); // RootPath replaced in place; StartUP/StartUp one section
    EXPECT_EQ(parsed.value("Files").toObject().value("RootPath").toString(), "/srv/orvane");
    EXPECT_EQ(parsed.value("StartUP").toObject().value("FirstTime").toString(), "2026-12-21 08:00:00");
    for (const QStringList& w : writes)
        EXPECT_EQ(ReadIni(w[0], w[1], d.ini()), w[2]) << qPrintable(w.join('/'));
}

// ---- interrupted writes ------------------------------------------------

namespace ovtest {

// Round 27 gives 400 times the letter b followed by 27. The letters repeat after 26 rounds, but
// the number tells the rounds apart.
QByteArray writerValue(int round)
{
    // Long and different every round, so a torn write cannot pass for whole.
    return QByteArray(400, char('a' + round % 26)) + QByteArray::number(round);
}

namespace {

// The 400 padding lines bring the file to over 42,000 bytes, which gives a kill more chance to
// land inside a write. The Tail section would be missing from a file cut short.
QByteArray initialFile()
{
    QByteArray bytes = "; kept by every write\r\n[Counter]\r\nValue=start\r\n";
    for (int s = 0; s < 20; ++s) {
        bytes += "[Pad" + QByteArray::number(s) + "]\r\n";
        for (int k = 0; k < 20; ++k)
            bytes += "K" + QByteArray::number(k) + "=" + QByteArray(100, char('A' + k)) + "\r\n";
    }
    return bytes + "[Tail]\r\nEnd=here\r\n";
}

// Builds the complete bytes expected after a round in memory, so the comparison covers the
// comment, padding and tail as well as the changed value.
QByteArray expectedFile(int round)
{
    ov::ProfileDocument doc = ov::ProfileDocument::fromBytes(initialFile());
    doc.setValue("Counter", "Value", round < 0 ? QStringLiteral("start") : QString::fromLatin1(writerValue(round)));
    return doc.toBytes();
}

} // namespace

// Loops until the process is killed and returns 2 only when a write fails. The line on stdout
// comes after the first finished write and is flushed at once, because output to a pipe is
// buffered and the parent waits for it.
int runSettingsWriter(const QString& iniFile)
{
    for (int round = 0;; ++round) {
        if (!ov::WriteIni("Counter", "Value", QString::fromLatin1(writerValue(round)), iniFile))
            return 2;
        if (round == 0) {
            fputs("writing\n", stdout);
            fflush(stdout);
        }
    }
}

} // namespace ovtest

TEST(ProfileAtomicity, KillDuringWriteLeavesOldOrNewFileWhole)
{
    ovtest::IniDir d;
    writeBytes(d.ini(), ovtest::initialFile());
    QRandomGenerator rng(20261221);
    int changed = 0;
    int last = -1;
    for (int round = 0; round < 50; ++round) {
        QProcess child;
        // The child is this same test executable, started with the file to write as its argument.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--settings-writer=") + d.ini()});
        ASSERT_TRUE(child.waitForStarted(10000));
        // Once output arrives, round 0 has been written whole, so the value can no longer be the
        // initial "start".
        ASSERT_TRUE(child.waitForReadyRead(30000)) << "writer never started";
        // A random wait of less than 30 ms moves the kill to different points of the write loop.
        QThread::usleep(rng.bounded(30000));
        child.kill(); // SIGKILL: no chance to tidy up
        ASSERT_TRUE(child.waitForFinished(10000));
        // A writer that gave up by itself would end with a normal exit, and the round would prove
        // nothing about being killed.
        ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "writer stopped by itself: " << child.exitCode();

        // The file is exactly what some round wrote, never a mix or a stump.
        const ov::ProfileDocument doc = ov::ProfileDocument::fromFile(d.ini());
        const QString value = doc.value("Counter", "Value");
        // A whole value has 400 letters and at least one digit, hence 401. The digits from
        // position 400 name the round whose complete file must then match byte for byte.
        ASSERT_GE(value.size(), 401) << "torn value in round " << round;
        const int written = value.mid(400).toInt();
        ASSERT_EQ(readBytes(d.ini()), ovtest::expectedFile(written)) << "round " << round;
        if (written != last)
            ++changed;
        last = written;
    }
    EXPECT_GT(changed, 0);
}

// The loadable extension orvane-sqlite in the sqlcipher command-line tool,
// on a protected file the engine made: with it the tool sorts, compares text
// and checks the file; without it each of those fails on the collation.

#include "EngineFixture.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace enginetest;

namespace {

const QString kPwd = QStringLiteral("Ex7-pw");

class ExtensionTest : public EngineTest {
protected:
    // Items(ID, Name Text(20) with an index) holding four names in mixed
    // case, protected with kPwd, closed.
    QString makeProtected()
    {
        const QString p = path(QStringLiteral("ext.ovd"));
        auto db = ws->CreateDatabase(p);
        EXPECT_TRUE(db) << errText();
        if (!db)
            return p;
        auto items = db->CreateTableDef(QStringLiteral("Items"));
        items->Fields().Append(items->CreateField(QStringLiteral("ID"), dao::dbLong));
        items->Fields().Append(items->CreateField(QStringLiteral("Name"), dao::dbText, 20));
        auto byName = items->CreateIndex(QStringLiteral("Name"));
        byName->setFields(QStringLiteral("+Name"));
        items->Indexes().Append(byName);
        EXPECT_TRUE(db->TableDefs().Append(items)) << errText();
        for (const char* sql :
             {"INSERT INTO Items VALUES (1, 'banana')", "INSERT INTO Items VALUES (2, 'Apple')",
              "INSERT INTO Items VALUES (3, 'cherry')", "INSERT INTO Items VALUES (4, '\xc3\x84pfel')"})
            EXPECT_TRUE(db->Execute(QString::fromUtf8(sql))) << sql << errText();
        EXPECT_TRUE(db->NewPassword(QString(), kPwd)) << errText();
        db->Close();
        return p;
    }

    // Runs the tool on the file with the key, optionally loading the
    // extension first; stdout and stderr together.
    static QString runTool(const QString& file, bool load, const QString& script)
    {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // A sanitizer build's extension needs the sanitizer runtimes in the
        // tool's process, loaded before anything else.
        const QString preload = QStringLiteral(OV_SANITIZER_RUNTIMES);
        if (!preload.isEmpty()) {
            env.insert(QStringLiteral("LD_PRELOAD"), preload);
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        }
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral("/usr/bin/sqlcipher"), {QStringLiteral("-bail"), file});
        QString text = QStringLiteral("PRAGMA key = '%1';\n").arg(kPwd);
        if (load)
            text += QStringLiteral(".load %1\n").arg(QStringLiteral(OV_SQLITE_EXTENSION));
        tool.write((text + script).toUtf8());
        tool.closeWriteChannel();
        tool.waitForFinished(30000);
        return QString::fromUtf8(tool.readAllStandardOutput() + tool.readAllStandardError());
    }
};

TEST_F(ExtensionTest, ToolSortsComparesAndChecksWithTheExtensionOnly)
{
    const QString p = makeProtected();
    // The order the program itself gives the names.
    QString sorted;
    {
        auto db = open(p, false, QStringLiteral(";pwd=") + kPwd);
        ASSERT_TRUE(db);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT Name FROM Items ORDER BY Name"), dao::dbOpenSnapshot);
        ASSERT_TRUE(rs) << errText();
        for (; !rs->EOF_(); rs->MoveNext())
            sorted += rs->Fields(0).Value().toString() + QLatin1Char('\n');
    }
    ASSERT_EQ(sorted.left(6), QStringLiteral("Apple\n"));
    struct Step {
        QString sql;
        QString withExtension; // the tool's output
    };
    const Step steps[] = {
        {QStringLiteral("SELECT Name FROM Items ORDER BY Name;"), sorted},
        // The column's comparison ignores case.
        {QStringLiteral("SELECT ID FROM Items WHERE Name = 'BANANA';"), QStringLiteral("1\n")},
        // What a stored query's "+" and Format become.
        {QStringLiteral("SELECT jet_add(ID, 1), jet_format(Name, '>') FROM Items WHERE ID = 2;"),
         QStringLiteral("3|APPLE\n")},
        {QStringLiteral("PRAGMA integrity_check;"), QStringLiteral("ok\n")},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(runTool(p, true, s.sql).toStdString(), s.withExtension.toStdString()) << s.sql.toStdString();
        const QString without = runTool(p, false, s.sql);
        EXPECT_TRUE(without.contains(QLatin1String("no such collation sequence: JETTEXT"))
                    || without.contains(QLatin1String("no such function: jet_")))
            << s.sql.toStdString() << ": " << without.toStdString();
    }
}

} // namespace

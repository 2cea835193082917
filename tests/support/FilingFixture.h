#pragma once
// Tests on filing databases through the program-wide open database: a
// scratch program folder, a scripted prompter and the guarded program state
// (FilingTest); with a fresh filing database opened as the program's
// database and recorded event sounds (FilingDbTest).

#include "support/ProgramState.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace dao {
class Database;
}

namespace ovtest {

// One container as stored.
struct Row {
    bool found = false;
    int id = 0;
    int locID = 0;
    int number = 0;
    QString textItemID;
    int status = -1;
    QString itemName;
    QVariant keywords;
    QVariant catID;
    QVariant actionDate;
    QVariant itemNote;
    QVariant isTagged;
};

// The first row of Items that the condition (and any ORDER BY after it)
// picks; found is false when there is none.
Row readItemRow(dao::Database& db, const QString& where);

// A new, initialised filing database at path (closed again).
bool makeFilingDatabase(const QString& path);
// Opens the file shared with the password as the program's open database,
// and closes it again.
bool openProgramDatabase(const QString& path);
void closeProgramDatabase();

// Locations and filed items on the program's open database, for the
// fixtures that need a few rows to work on.
struct FilingRows {
    // A location with its containers, made through the rules.
    static int makeLocation(const QString& name, int capacity, const QString& freq = QString(), bool viewable = true);
    // Files an item into container number of the location, directly; its
    // Items.ID. Empty keywords and note are stored as Null.
    static int fileItem(int locID, int number, const QString& name, const QString& keywords = QString(), int catID = 0,
                        const QVariant& actionDate = QVariant(), int status = 1, const QString& note = QString());
    // Every row of the tables that making a location or changing its
    // capacity writes (Locations, Items, IDTable), in order, each row's
    // values joined by '|': equal before and after means nothing changed.
    static QStringList locationTables();
};

class FilingTest : public ::testing::Test {
protected:
    void SetUp() override;

    QString path(const QString& name = QStringLiteral("filing.ovd")) const { return dir.filePath(name); }
    // A new, initialised filing database in the folder (closed again).
    QString makeFilingFile(const QString& name = QStringLiteral("filing.ovd"));
    // Opens the file shared with the password as the program's open database
    // and makes sure of its stored queries, as every open does.
    bool openAsCurrent(const QString& file);
    // Exclusive open with the password, for changing a fixture file.
    std::shared_ptr<dao::Database> openExclusive(const QString& file);
    // An empty password means the program's database password.
    std::shared_ptr<dao::Database> openShared(const QString& file, const QString& password = QString());
    void closeCurrent() { closeProgramDatabase(); }
    void exec(dao::Database& db, const QString& sql);
    // A table of Long fields, for work tables and files of other programs.
    static void makeTable(dao::Database& db, const QString& name, const QStringList& longFields);

    // The first column of the first row (Null when none).
    static QVariant value(dao::Database& db, const QString& sql);
    // Every row of a statement, each as its values in column order.
    static QList<QVariantList> rows(dao::Database& db, const QString& sql);
    QString logText() const { return QString::fromUtf8(dir.read(QStringLiteral("audit.txt"))); }
    // The audit log's lines without their time stamps.
    QStringList logLines() const;
    QString iniValue(const QString& section, const QString& key) const;

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    TestProgramDir dir;
    ScopedPrompter prompts;
    // Declared after the folder: the open database is closed before the
    // folder goes.
    ProgramStateGuard state{fixedNow};
    ov::MemorySecretStore& secrets = state.secrets;
    QList<int>& exitCodes = state.exitCodes;
    int& shutDowns = state.shutDowns;
    QStringList& sounds = state.sounds; // event names played, in order
};

class FilingDbTest : public FilingTest, protected FilingRows {
protected:
    void SetUp() override;

    QString dbPath() const { return path(); }
    dao::Database& db();

    Row container(int locID, int number);
    Row containerById(int id);
    int scalar(const QString& sql);
    bool exec(const QString& sql);
    using FilingTest::exec;
};

} // namespace ovtest

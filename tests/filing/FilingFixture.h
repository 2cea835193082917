#pragma once
// A fresh filing database per test, opened as the program's database, with a
// scripted prompter, a fixed clock, a scratch program folder and recorded
// event sounds.

#include "data/SecretStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace dao { class Database; }

namespace filingtest {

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

// Opens (or makes) a filing database at path as the program's database.
bool openAsCurrent(const QString& path);
bool makeFilingDatabase(const QString& path);
void closeCurrent();

class FilingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString dbPath() const { return dir.filePath(QStringLiteral("filing.ovd")); }
    dao::Database& db();

    // A location with its containers, made through the rules.
    int makeLocation(const QString& name, int capacity, const QString& freq = QString());
    // Files an item into container number of the location, directly.
    int fileItem(int locID, int number, const QString& name, const QString& keywords = QString(), int catID = 0,
                 const QVariant& actionDate = QVariant(), const QString& note = QString());
    Row container(int locID, int number);
    Row containerById(int id);
    int scalar(const QString& sql);
    bool exec(const QString& sql);
    QStringList logLines() const;

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    ovtest::TestProgramDir dir{QByteArray("[AppOptions]\r\nPlaySounds=-1\r\n")};
    ovtest::ScopedPrompter prompts;
    ov::MemorySecretStore secrets;
    QStringList sounds;   // event names played, in order
};

} // namespace filingtest

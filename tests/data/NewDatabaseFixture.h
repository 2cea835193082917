#pragma once
// A scratch folder, a scripted prompter, a fixed clock and a private secret
// store for tests that make filing databases.

#include "data/SecretStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QString>
#include <gtest/gtest.h>
#include <memory>

namespace dao {
class Database;
}

namespace ovtest {

class NewDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name = QStringLiteral("new.ovd")) const { return dir.filePath(name); }
    // CreateDatabaseSchema and InitializeNewDatabase, both successful.
    bool makeFile(const QString& file);
    // Shared open with the connect text ";pwd=" + password.
    std::shared_ptr<dao::Database> open(const QString& file, const QString& password = QStringLiteral("vomqa51k"));
    // The integer of the first column of the first row of a snapshot.
    static int scalar(dao::Database& db, const QString& sql);

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    TestProgramDir dir;
    ScopedPrompter prompts;
    ov::MemorySecretStore secrets;
};

} // namespace ovtest

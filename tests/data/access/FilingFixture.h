#pragma once
// A scratch program folder, a scripted prompter, a fixed clock, a private
// secret store and recorded exits for tests that work on filing databases
// through the program-wide open database.

#include "data/SecretStore.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

namespace dao { class Database; }

namespace ovtest {

class FilingTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString path(const QString& name = QStringLiteral("filing.ovd")) const { return dir.filePath(name); }
    // A new, initialised filing database (closed again).
    QString makeFilingFile(const QString& name = QStringLiteral("filing.ovd"));
    // Opens the file shared with the password as the program's open database
    // and makes sure of its stored queries, as every open does.
    bool openAsCurrent(const QString& file);
    // Exclusive open with the password, for changing a fixture file.
    std::shared_ptr<dao::Database> openExclusive(const QString& file);
    std::shared_ptr<dao::Database> openShared(const QString& file, const QString& password = QStringLiteral("vomqa51k"));
    void exec(dao::Database& db, const QString& sql);
    // A table of Long fields, for work tables and files of other programs.
    static void makeTable(dao::Database& db, const QString& name, const QStringList& longFields);

    // The first column of the first row (Null when none).
    static QVariant value(dao::Database& db, const QString& sql);
    // Every row of a statement, each as its values in column order.
    static QList<QVariantList> rows(dao::Database& db, const QString& sql);
    QString logText() const { return QString::fromUtf8(dir.read(QStringLiteral("audit.txt"))); }
    QString iniValue(const QString& section, const QString& key) const;

    const QDateTime fixedNow{QDate(2026, 12, 21), QTime(9, 30, 15)};
    TestProgramDir dir;
    ScopedPrompter prompts;
    ov::MemorySecretStore secrets;
    QList<int> exitCodes;
    int shutDowns = 0;
};

} // namespace ovtest

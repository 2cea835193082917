#pragma once
// A small filing database in a scratch folder, built with the raw SQLite API,
// and a runner that translates a Jet text and executes it.

#include "engine/jetsql/JetSql.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <sqlite3.h>

namespace jettest {

class FixtureCatalog : public jetsql::Catalog {
public:
    explicit FixtureCatalog(sqlite3* db) : m_db(db) { }
    QStringList tableColumns(const QString& table) const override;
    std::optional<QString> storedQuerySql(const QString& name) const override;
    quint64 generation() const override { return m_generation; }

    void setQuery(const QString& name, const QString& jet)
    {
        m_queries.insert(name.toLower(), jet);
        ++m_generation;
    }

private:
    sqlite3* m_db;
    QHash<QString, QString> m_queries;
    quint64 m_generation = 1;
};

struct RunResult {
    bool translated = false;
    bool executed = false;
    jetsql::TranslateError error;
    QString sqliteError;
    jetsql::Translation translation;
    QList<QVariantList> rows; // visible columns only
    int changed = 0; // action queries; rows of the new table for SELECT INTO
};

class FixtureDb {
public:
    FixtureDb();
    ~FixtureDb();
    FixtureDb(const FixtureDb&) = delete;
    FixtureDb& operator=(const FixtureDb&) = delete;

    // Tables, stored queries and, when withRows, the corpus rows.
    bool build(bool withRows = true);
    sqlite3* db() const { return m_db; }
    FixtureCatalog& catalog() { return *m_catalog; }
    QString path(const QString& name) const { return m_dir.filePath(name); }

    RunResult run(const QString& jet, const QVariantList& params = {}, const jetsql::TranslateOptions& options = {});
    // Plain SQLite text, for checks and set-up.
    bool exec(const QString& sql);
    QVariant scalar(const QString& sql);
    QString lastError() const { return m_lastError; }

private:
    bool createTables(const QString& schema);
    QTemporaryDir m_dir;
    sqlite3* m_db = nullptr;
    FixtureCatalog* m_catalog = nullptr;
    QString m_lastError;
};

// A value as the corpus writes it: "<null>", numbers without ".0", texts as they are.
QString valueText(const QVariant& v);

} // namespace jettest

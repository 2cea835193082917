// Translations are kept per (text, options, catalog, generation): the program
// runs the same few dozen texts over and over. Each entry also remembers what
// it read from the catalog and is used only while the catalog still says the
// same, so that a catalog at a reused address (another file opened after one
// was closed) never gets a stale translation.

#include "engine/jetsql/JetSql.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <vector>

namespace jetsql {

namespace {

struct Key {
    QString text;
    quintptr catalog;
    quint64 generation;
    bool withRowIds;

    bool operator==(const Key& o) const
    {
        return catalog == o.catalog && generation == o.generation && withRowIds == o.withRowIds && text == o.text;
    }
};

size_t qHash(const Key& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.catalog, k.generation, k.withRowIds);
}

struct Entry {
    Translation translation;
    std::vector<std::pair<QString, QStringList>> tables;
    std::vector<std::pair<QString, std::optional<QString>>> queries;
};

// Passes lookups through and notes them.
class RecordingCatalog : public Catalog {
public:
    explicit RecordingCatalog(const Catalog& inner) : m_inner(inner) {}
    QStringList tableColumns(const QString& table) const override
    {
        QStringList cols = m_inner.tableColumns(table);
        m_entry.tables.emplace_back(table, cols);
        return cols;
    }
    std::optional<QString> storedQuerySql(const QString& name) const override
    {
        std::optional<QString> sql = m_inner.storedQuerySql(name);
        m_entry.queries.emplace_back(name, sql);
        return sql;
    }
    quint64 generation() const override { return m_inner.generation(); }
    Entry& entry() const { return m_entry; }

private:
    const Catalog& m_inner;
    mutable Entry m_entry;
};

bool stillValid(const Entry& e, const Catalog& catalog)
{
    for (const auto& [table, cols] : e.tables) {
        if (catalog.tableColumns(table) != cols)
            return false;
    }
    for (const auto& [name, sql] : e.queries) {
        if (catalog.storedQuerySql(name) != sql)
            return false;
    }
    return true;
}

constexpr qsizetype kMaxEntries = 4096;

struct Cache {
    QMutex mutex;
    QHash<Key, Entry> entries;
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace

bool translateCached(const QString& jetText, const Catalog& catalog, const TranslateOptions& options,
                     Translation& out, TranslateError& err)
{
    const Key key{jetText, reinterpret_cast<quintptr>(&catalog), catalog.generation(), options.withRowIds};
    Cache& c = cache();
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.entries.constFind(key);
        if (it != c.entries.cend()) {
            Entry hit = *it;
            lock.unlock();
            if (stillValid(hit, catalog)) {
                out = std::move(hit.translation);
                return true;
            }
        }
    }
    RecordingCatalog recording(catalog);
    Translation t;
    if (!translate(jetText, recording, options, t, err))
        return false;   // failures are not kept: the catalog may change
    recording.entry().translation = t;
    {
        QMutexLocker lock(&c.mutex);
        if (c.entries.size() >= kMaxEntries)
            c.entries.clear();
        c.entries.insert(key, std::move(recording.entry()));
    }
    out = std::move(t);
    return true;
}

void clearTranslationCache()
{
    QMutexLocker lock(&cache().mutex);
    cache().entries.clear();
}

} // namespace jetsql

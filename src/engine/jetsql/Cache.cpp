// Translations are kept per (text, options, catalog, generation): the program
// runs the same few dozen texts over and over. Each entry also remembers what
// it read from the catalog and is used only while the catalog still says the
// same, so that a catalog at a reused address (another file opened after one
// was closed) never gets a stale translation.

#include "engine/jetsql/JetSql.h"

#include "engine/jetsql/Emitter.h"
#include "engine/jetsql/Lexer.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <optional>
#include <vector>

namespace jetsql {

namespace {

struct Key {
    QString text; // the statement, or its shape (literals marked)
    quintptr catalog;
    quint64 generation;
    bool withRowIds;
    bool shape = false;

    bool operator==(const Key& o) const
    {
        return catalog == o.catalog && generation == o.generation && withRowIds == o.withRowIds && shape == o.shape
               && text == o.text;
    }
};

size_t qHash(const Key& k, size_t seed = 0)
{
    return qHashMulti(seed, k.text, k.catalog, k.generation, k.withRowIds, k.shape);
}

// The literals of a text that stand alone on the right of a comparison or
// a SET assignment ("ID=12", "Name = 'Tax'", "SET Status=0"): whole number
// and text literals between a comparison operator and the end of the
// operand. The translation of such a literal is its value and nothing else
// (no function sees it, no type depends on it), so it can be a parameter.
struct Shape {
    QString text; // the statement with each such literal marked
    QList<int> positions; // their offsets in the statement
    QList<QVariant> values;
};

bool isComparison(const Token& t)
{
    return t.type == Tok::Op
           && (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" || t.text == u"<="
               || t.text == u">=");
}

bool endsOperand(const Token& t)
{
    switch (t.type) {
    case Tok::End:
    case Tok::Semicolon:
    case Tok::RParen:
    case Tok::Comma: return true;
    case Tok::Word:
        for (const char* w : {"AND", "OR", "XOR", "EQV", "IMP", "WHERE", "ORDER", "GROUP", "HAVING", "UNION", "INNER",
                              "LEFT", "RIGHT"}) {
            if (t.isWord(w))
                return true;
        }
        return false;
    default: return false;
    }
}

Shape shapeOf(const QString& text)
{
    Shape s;
    const std::vector<Token> toks = tokenize(text);
    int copied = 0;
    for (size_t i = 1; i + 1 < toks.size(); ++i) {
        const Token& t = toks[i];
        if (!isComparison(toks[i - 1]) || !endsOperand(toks[i + 1]))
            continue;
        QVariant value;
        if (t.type == Tok::String) {
            value = t.text;
        } else if (t.type == Tok::Number) {
            bool whole = !t.text.isEmpty();
            for (QChar c : t.text)
                whole = whole && c.isDigit() && c.unicode() < 128;
            bool ok = false;
            const qlonglong n = whole ? t.text.toLongLong(&ok) : 0;
            if (!ok)
                continue;
            value = n;
        } else {
            continue;
        }
        s.text += QStringView(text).mid(copied, t.pos - copied);
        s.text += QChar(kLiteralSlotMark);
        s.text += t.type == Tok::String ? u's' : u'n';
        copied = t.end;
        s.positions << t.pos;
        s.values << value;
    }
    if (!s.positions.isEmpty())
        s.text += QStringView(text).mid(copied);
    return s;
}

struct Entry {
    Translation translation;
    std::vector<std::pair<QString, QStringList>> tables;
    std::vector<std::pair<QString, std::optional<QString>>> queries;
};

// Passes lookups through and notes them.
class RecordingCatalog : public Catalog {
public:
    explicit RecordingCatalog(const Catalog& inner) : m_inner(inner) { }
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

bool translateCached(const QString& jetText, const Catalog& catalog, const TranslateOptions& options, Translation& out,
                     TranslateError& err)
{
    Cache& c = cache();
    auto lookup = [&](const Key& key) -> std::optional<Entry> {
        QMutexLocker lock(&c.mutex);
        const auto it = c.entries.constFind(key);
        if (it == c.entries.cend())
            return std::nullopt;
        Entry hit = *it;
        lock.unlock();
        if (!stillValid(hit, catalog))
            return std::nullopt;
        return hit;
    };
    auto keep = [&](const Key& key, const Entry& entry) {
        QMutexLocker lock(&c.mutex);
        if (c.entries.size() >= kMaxEntries)
            c.entries.clear();
        c.entries.insert(key, entry);
    };
    Key key{jetText, reinterpret_cast<quintptr>(&catalog), catalog.generation(), options.withRowIds};
    if (auto hit = lookup(key)) {
        out = std::move(hit->translation);
        return true;
    }
    // A text not seen before: perhaps one seen with other literals.
    Shape shape = shapeOf(jetText);
    Key shapeKey = key;
    if (!shape.positions.isEmpty()) {
        shapeKey.text = shape.text;
        shapeKey.shape = true;
        if (auto hit = lookup(shapeKey)) {
            hit->translation.literals = shape.values;
            keep(key, *hit);
            out = std::move(hit->translation);
            return true;
        }
    }
    RecordingCatalog recording(catalog);
    Translation t;
    if (!translate(jetText, recording, options, t, err, shape.positions.isEmpty() ? nullptr : &shape.positions))
        return false; // failures are not kept: the catalog may change
    t.literals = shape.values;
    recording.entry().translation = t;
    if (!shape.positions.isEmpty())
        keep(shapeKey, recording.entry());
    keep(key, recording.entry());
    out = std::move(t);
    return true;
}

void clearTranslationCache()
{
    QMutexLocker lock(&cache().mutex);
    cache().entries.clear();
}

} // namespace jetsql

#pragma once
// Translation of the Jet SQL dialect that the program writes into SQLite SQL.
// A real parser: tokens, an expression tree, an emitter. The engine asks for a
// translation of every statement text; results are cached by text.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

struct sqlite3;

namespace jetsql {

// What the translator needs to know about the open file. Names are matched
// without regard to case.
class Catalog {
public:
    virtual ~Catalog() = default;
    // Column names of a table of the file, in order; empty when no such table.
    virtual QStringList tableColumns(const QString& table) const = 0;
    // Jet text of a stored query of that name, if one exists. A stored query
    // named in FROM is used like a table (its text is translated in place).
    virtual std::optional<QString> storedQuerySql(const QString& name) const = 0;
    // Bumped whenever tables or stored queries change; keys the cache.
    virtual quint64 generation() const = 0;
};

enum class StatementKind { Select, SelectInto, Insert, Update, Delete, Other };

// One output column of a SELECT, with where it comes from when it is a plain
// column of a base table (needed to update a dynaset over a join).
struct OutputColumn {
    QString name; // the name the record set shows (alias or column)
    QString baseTable; // empty for expressions and aggregates
    QString baseColumn;
    int rowidColumn = -1; // index of the hidden rowid column of baseTable's instance
        // (a column index of the SQL result, counting the visible
        // columns first); -1 when there is none
};

struct Translation {
    StatementKind kind = StatementKind::Other;
    QString sql; // SQLite text; parameters as ?1, ?2, ...
    QStringList parameters; // names of the parameters in binding order
    // translateCached only, for literals it made parameters: their values,
    // and the order ?1, ?2, ... bind in: binding[i] >= 0 is parameters[that],
    // -1 - k is literals[k]. Both empty when the text has none (then ?i is
    // parameters[i - 1]).
    QList<QVariant> literals;
    QList<int> binding;
    QString targetTable; // INSERT INTO / SELECT INTO / UPDATE / DELETE target
    QString externalFile; // the file of an IN "file" clause, empty when none
    QList<OutputColumn> columns; // SELECT only: the visible output columns
    int hiddenColumns = 0; // SELECT only: trailing rowid columns after the visible ones
    bool updatable = false; // SELECT only: rows map back to base-table rows
};

struct TranslateError {
    int number = 0; // Jet error number (3075, 3131, 3061, ...)
    QString description;
};

struct TranslateOptions {
    // Append one hidden "rowid" column per base-table instance of a SELECT so
    // that a dynaset can write its rows back.
    bool withRowIds = false;
};

// Translates one statement. On failure returns false and fills err.
// literalPositions (offsets into jetText of number and text literals)
// makes those literals parameters instead: see Translation::binding.
bool translate(const QString& jetText, const Catalog& catalog, const TranslateOptions& options, Translation& out,
               TranslateError& err, const QList<int>* literalPositions = nullptr);

// Translation with a per-text cache (keyed also by the catalog object, its
// generation and the options). A hit is used only while the catalog still
// reports the same columns and stored-query texts the translation read.
//
// Texts that differ only in the literals compared with ("ID=12", "ID=13";
// "Name = 'Tax'"; a SET value) share one translation: such a literal, alone
// on the right of =, <>, <, >, <= or >=, becomes a parameter slot whose
// value is in out.literals (bound where out.binding says), and the SQL is
// the same for all of them (so a prepared statement can be used again).
bool translateCached(const QString& jetText, const Catalog& catalog, const TranslateOptions& options, Translation& out,
                     TranslateError& err);

// Turns a Jet criteria text as Recordset.FindFirst takes it ("ID = 12",
// "ItemName Like 'Tax*'") into an SQLite expression over the given column
// names (written as "Name"; a name of the form "t.c" also matches column "c").
// Names that are no column become parameters ?1, ?2, ... listed in params.
// On a syntax error returns false with 3077.
bool translateExpression(const QString& criteria, const QStringList& columnNames, QString& sqlExpr, QStringList& params,
                         TranslateError& err);

// Empties the cache of translateCached (for tests and after closing a file).
void clearTranslationCache();

// Registers on a connection what translated statements call: the collation
// "JETTEXT" (case-insensitive beyond ASCII) and the jet_* SQL functions
// (Jet "+" and "&", Like, Format, Left, Mid, IIf, Nz, DateAdd, ...).
void registerFunctions(sqlite3* db);

// Jet's Like on two texts (*, ?, #, [charlist]; case-insensitive).
bool jetLike(const QString& value, const QString& pattern);

} // namespace jetsql

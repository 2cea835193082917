/*
 * Turns a parsed Jet statement, or a lone criteria expression, into SQL text for the store. One
 * Emitter walks the tree: sources are collected into a Scope first, then expressions are written
 * against it, with names looked up from the innermost query outwards. Names that match nothing
 * become parameters, written as marked ids because their final numbers depend on positions known
 * only once the walk is over; finalize() then numbers them. An error throws EmitFailure, which the
 * two entry functions at the end turn into an error number and description.
 */
#include "engine/jetsql/Emitter.h"

#include "engine/jetsql/Errors.h"
#include "engine/jetsql/FunctionMap.h"
#include "engine/jetsql/Parser.h"
#include "base/DateText.h"

#include <algorithm>
#include <unordered_map>

namespace jetsql {

namespace {

// Parameter places are written as "?" + kMark + id + kMark while emitting and
// numbered in Jet's order at the end; string literals never carry kMark.
constexpr QChar kMark = QChar(0x01);

// Thrown by Emitter::fail() from any depth and caught only in emitStatement() and emitCriteria().
// The emitter is dropped along with the throw, so the methods don't restore their saved state on
// that path.
struct EmitFailure {
    int number;
    QString description;
};

// An inner double quote is doubled, so a"b becomes "a""b".
QString quoteName(QString n)
{
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Besides doubling apostrophes, this splits a literal around kMark: the text a, mark, b becomes
// 'a' || char(1) || 'b'. finalize() takes each kMark it meets as the start of a parameter place,
// so none may reach the SQL from a literal.
QString quoteString(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : s) {
        if (c == u'\'')
            out += QLatin1String("''");
        else if (c == kMark)
            out += QLatin1String("' || char(1) || '");
        else
            out += c;
    }
    out += QLatin1Char('\'');
    return out;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Gives the first match without regard to case, or -1. Callers then take the name from the list
// rather than from the query, so the SQL carries the declared spelling.
int indexOfName(const QStringList& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (sameName(list[i], name))
            return i;
    }
    return -1;
}

struct Source {
    QString name; // table or stored query as named in the text
    QString alias; // what references use
    // Starts out equal to alias. An UPDATE or DELETE changes it for its target table while alias
    // stays, so lookup goes by alias and output by emitAlias.
    QString emitAlias; // what the SQL uses
    QString sql; // the FROM text of this source
    // The order matters: a star expands to the columns in this order.
    QStringList columns;
    bool baseTable = false;
    // Cleared by markNested() for a source inside a bracketed join, where its rowid can't be named
    // from outside.
    bool rowidUsable = true;
    bool bareColumns = false; // criteria: columns are written without qualifier
};

// One query level. The outer pointer links a subselect to the query around it, and name() follows
// that chain; the scopes live on the stack of the emitting methods, so a Scope must not outlive
// the one it points to.
struct Scope {
    std::vector<Source> sources;
    const Scope* outer = nullptr;
    // Filled while the select list is being emitted, so an item sees only the aliases of the items
    // before it.
    std::vector<std::pair<QString, QString>> aliases; // output alias, its SQL
};

// The SQL of one expression plus what the surrounding code must know to combine it. A column
// leaves type at Unknown, because columnValue() sets none.
struct Value {
    QString sql;
    ValueType type = ValueType::Unknown;
    bool column = false;
    bool baseColumn = false; // a column of a table of the file: it carries its declared collation
    QString columnName;
    // An index into scope->sources, with no meaning apart from that scope. It stays -1 for
    // anything that isn't a column.
    int source = -1;
    const Scope* scope = nullptr;
};

struct SelectOut {
    QString sql;
    QList<OutputColumn> columns;
    // The count of rowid columns that follow the visible ones in the SQL. They are not listed in
    // columns.
    int hidden = 0;
    bool updatable = false;
};

// Holds the state of one translation. Parameters gather in m_params over the whole walk, stored
// queries included, so a single emitter must see the whole statement before finalize() is called.
class Emitter {
public:
    Emitter(const QString& text, const Catalog* catalog, const QList<int>* literalPositions = nullptr)
        : m_text(&text), m_catalog(catalog), m_literals(literalPositions)
    { }

    // The key -1 sorts declared parameters ahead of those found at a text position, in the order
    // of their declaration. This has to run before any expression is emitted, since the first
    // registration of a name fixes its keys.
    void declareParameters(const std::vector<ParamDecl>& decls)
    {
        for (size_t i = 0; i < decls.size(); ++i)
            paramId(decls[i].name, -1, int(i));
    }

    Value expr(const Expr& e, const Scope& scope);
    SelectOut select(const Select& s, const Scope* outer, bool top, bool withRowIds);
    void statement(Statement& st, const TranslateOptions& options, Translation& out);

    QString finalize(const QString& sql, QStringList& names) const;

    // Being noreturn, it can end a switch case or a value-returning method without a break or
    // return after it.
    [[noreturn]] void fail(int number, const QString& description) const { throw EmitFailure{number, description}; }

private:
    // The two keys give the place in the final numbering: key1 is a position in the outer text, or
    // -1 for a declared parameter, and key2 orders the parameters that share a key1.
    struct Param {
        QString name;
        int key1;
        int key2;
    };

    // The positions count within m_text, which is why storedQuerySource() swaps that pointer while
    // it emits a query with a text of its own.
    QString fragment(const Expr& e) const { return m_text->mid(e.pos, e.end - e.pos).trimmed(); }
    // The id is the index in m_params, so entries must never be removed or reordered. A name used
    // again, in whatever case, gets the first id back and keeps its first keys, so both places end
    // up with the same number.
    int paramId(const QString& name, int key1, int key2)
    {
        for (size_t i = 0; i < m_params.size(); ++i) {
            if (sameName(m_params[i].name, name))
                return int(i);
        }
        m_params.push_back(Param{name, key1, key2});
        return int(m_params.size() - 1);
    }
    // A literal of the statement's own text made a parameter slot (see
    // translateCached); not one of a stored query being inlined.
    bool literalSlotAt(const Expr& e, ValueType type, Value& v)
    {
        if (!m_literals || m_refPos >= 0)
            return false;
        const qsizetype k = m_literals->indexOf(e.pos);
        if (k < 0)
            return false;
        v = parameter(QString(QChar(kLiteralSlotMark)) + QString::number(k), e.pos);
        v.type = type;
        return true;
    }
    // In the outer text the keys are (pos, 0). Inside a stored query the first key is where that
    // query is mentioned: with the mention at 40 and the name at 12 in the query's own text they
    // are (40, 13), so its parameters sort as a group at the place of the mention.
    Value parameter(const QString& name, int pos)
    {
        const int id = m_refPos < 0 ? paramId(name, pos, 0) : paramId(name, m_refPos, pos + 1);
        Value v;
        v.sql = QStringLiteral("?") + kMark + QString::number(id) + kMark;
        return v;
    }

    Value name(const Expr& e, const Scope& scope);
    Value columnValue(const Scope& scope, int source, const QString& column) const;
    Value binary(const Expr& e, const Scope& scope);
    Value call(const Expr& e, const Scope& scope);
    // Passing the scope as the outer one lets the subselect refer to columns of the query around
    // it.
    QString sub(const Select& s, const Scope& scope) { return select(s, &scope, false, false).sql; }

    void collectSources(const FromItem& item, Scope& scope);
    Source storedQuerySource(const QString& name, int pos);
    QString fromText(const FromItem& item, Scope& scope);
    static bool allInner(const FromItem& item);
    void markNested(const FromItem& item, Scope& scope);
    SelectOut core(const Select& s, const Scope* outer, const std::vector<OrderItem>* order, bool top, bool withRowIds);
    QString orderTerm(const OrderItem& o, const Scope& scope);

    // The text that the positions in the tree being emitted refer to; not owned.
    const QString* m_text;
    const Catalog* m_catalog;
    // Null when literals are to be written into the SQL instead of becoming slots.
    const QList<int>* m_literals = nullptr;
    std::vector<Param> m_params;
    int m_refPos = -1; // position of the stored query being inlined, in the outer text
    QStringList m_queryStack; // stored queries being inlined (circular references)
    // Points to the flag of the query or call being emitted, which call() sets when it meets an
    // aggregate. Each core() installs its own flag, so an aggregate in a subselect's field list
    // doesn't turn the outer query into an aggregate one. It may be null.
    bool* m_aggregate = nullptr;
    // Maps a FROM leaf to its index in the scope. collectSources() writes it, and fromText() and
    // markNested() read it, so collecting comes first. The keys are addresses in the parse tree
    // and mean something only while that tree lives; a stored query's tree goes when
    // storedQuerySource() returns.
    std::unordered_map<const FromItem*, int> m_sourceOf;
};

// The source index must be valid for the given scope, and the result keeps a pointer to that
// scope. Criteria columns count as base columns too, so no collation is added to them.
Value Emitter::columnValue(const Scope& scope, int source, const QString& column) const
{
    const Source& src = scope.sources[size_t(source)];
    Value v;
    v.sql = src.bareColumns ? quoteName(column) : quoteName(src.emitAlias) + QLatin1Char('.') + quoteName(column);
    v.column = true;
    v.baseColumn = src.baseTable || src.bareColumns;
    v.columnName = column;
    v.source = source;
    v.scope = &scope;
    return v;
}

// Text that is not a table column compares without regard to case; numbers
// and dates are not affected by the collation.
bool needsTextCollation(const Value& v)
{
    // Unknown counts as possible text, so a parameter or a computed value of unknown type gets the
    // collation as well.
    return !v.baseColumn && v.type != ValueType::Number && v.type != ValueType::Null && v.type != ValueType::Date;
}

QString withTextCollation(const Value& v)
{
    return needsTextCollation(v) ? v.sql + QLatin1String(" COLLATE JETTEXT") : v.sql;
}

// The lookup order is: sources of a level, then its output aliases, then the next outer level,
// then functions callable without brackets, and a parameter last. A name of more than two parts
// matches none of the steps and becomes a parameter named by its parts joined with dots.
Value Emitter::name(const Expr& e, const Scope& scope)
{
    const QStringList& parts = e.parts;
    for (const Scope* s = &scope; s; s = s->outer) {
        if (parts.size() == 1) {
            int found = -1;
            QString column;
            for (size_t i = 0; i < s->sources.size(); ++i) {
                const int c = indexOfName(s->sources[i].columns, parts[0]);
                if (c >= 0) {
                    // A second source with the same column makes a bare name ambiguous. Only
                    // sources of the same level clash; an inner column simply hides an outer one.
                    if (found >= 0)
                        fail(3079, err::ambiguousField(parts[0]));
                    found = int(i);
                    column = s->sources[i].columns[c];
                }
            }
            if (found >= 0)
                return columnValue(*s, found, column);
            // Aliases come after columns, so a field hides an alias of the same name. The alias is
            // replaced by a copy of its SQL, bracketed to stay whole inside a larger expression.
            for (const auto& [alias, sql] : s->aliases) {
                if (sameName(alias, parts[0])) {
                    Value v;
                    v.sql = QLatin1Char('(') + sql + QLatin1Char(')');
                    return v;
                }
            }
        } else if (parts.size() == 2) {
            for (size_t i = 0; i < s->sources.size(); ++i) {
                const Source& src = s->sources[i];
                // Criteria columns may themselves be called something like Orders.ID, so the full
                // dotted name is tried first and the last part alone second.
                if (src.bareColumns) {
                    int c = indexOfName(src.columns, parts.join(QLatin1Char('.')));
                    if (c < 0)
                        c = indexOfName(src.columns, parts[1]);
                    if (c >= 0)
                        return columnValue(*s, int(i), src.columns[c]);
                    continue;
                }
                if (!sameName(src.alias, parts[0]))
                    continue;
                const int c = indexOfName(src.columns, parts[1]);
                if (c >= 0)
                    return columnValue(*s, int(i), src.columns[c]);
            }
        }
    }
    // Checked last, so a field with the same name as such a function wins.
    if (parts.size() == 1 && isBareFunction(parts[0])) {
        MappedCall mc;
        mapFunction(parts[0], {}, false, mc);
        Value v;
        v.sql = mc.sql;
        v.type = mc.type;
        return v;
    }
    // Jet's rule: a name that is no field of the sources asks for a value.
    return parameter(parts.join(QLatin1Char('.')), e.pos);
}

bool isNullLiteral(const Expr& e)
{
    return e.kind == Expr::Kind::Null;
}

// AND and OR take any number of operands from args, while the other operators use the first two.
// Results are written in brackets or as a function call, so the store's operator precedence can't
// regroup them.
Value Emitter::binary(const Expr& e, const Scope& scope)
{
    const QString& op = e.text;
    if (op == u"AND" || op == u"OR") {
        QStringList parts;
        for (const auto& a : e.args)
            parts << expr(*a, scope).sql;
        Value v;
        v.sql = QLatin1Char('(') + parts.join(QLatin1Char(' ') + op + QLatin1Char(' ')) + QLatin1Char(')');
        v.type = ValueType::Number;
        return v;
    }
    const bool compare = op == u"=" || op == u"<>" || op == u"<" || op == u">" || op == u"<=" || op == u">=";
    if (compare && (isNullLiteral(*e.args[0]) || isNullLiteral(*e.args[1]))) {
        // "x = Null" is always meant as the null test.
        const Expr& other = isNullLiteral(*e.args[0]) ? *e.args[1] : *e.args[0];
        Value v;
        // Equality with Null becomes a null test: x = Null gives (x IS NULL) and x <> Null gives
        // (x IS NOT NULL). The ordering operators have no such reading and give NULL outright.
        if (op == u"=" || op == u"<>") {
            const Value o = expr(other, scope);
            v.sql =
                QLatin1Char('(') + o.sql + (op == u"=" ? QLatin1String(" IS NULL)") : QLatin1String(" IS NOT NULL)"));
            v.type = ValueType::Number;
        } else {
            v.sql = QStringLiteral("NULL");
            v.type = ValueType::Null;
        }
        return v;
    }
    const Value a = expr(*e.args[0], scope);
    const Value b = expr(*e.args[1], scope);
    Value v;
    auto isNum = [](const Value& x) { return x.type == ValueType::Number; };
    auto wrap = [&](const QString& s) { return QLatin1Char('(') + s + QLatin1Char(')'); };
    if (compare) {
        // The collation goes in only when neither side is a base column and both may be text. A
        // parameter compared with 'a' ends in 'a' COLLATE JETTEXT, while the same parameter
        // compared with 5 stays plain.
        QString rhs = b.sql;
        // Table columns carry their own collation; anything else compares text without case.
        if (!a.baseColumn && !b.baseColumn && needsTextCollation(a) && needsTextCollation(b))
            rhs += QLatin1String(" COLLATE JETTEXT");
        v.sql = wrap(a.sql + QLatin1Char(' ') + op + QLatin1Char(' ') + rhs);
        v.type = ValueType::Number;
    } else if (op == u"XOR") {
        // Comparing each side with 0 first reduces any nonzero number to 1, so -1 XOR 5 becomes (1
        // <> 1), which is 0. Without that step the two true values would count as different.
        v.sql = QStringLiteral("((%1 <> 0) <> (%2 <> 0))").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"EQV") {
        v.sql = QStringLiteral("((%1 <> 0) = (%2 <> 0))").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"IMP") {
        // False only when the left side is nonzero and the right side is 0.
        v.sql = QStringLiteral("((%1 = 0) OR (%2 <> 0))").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"&") {
        v.sql = QStringLiteral("jet_concat(%1, %2)").arg(a.sql, b.sql);
        v.type = ValueType::Text;
    } else if (op == u"+") {
        // The store's own + is used only when both sides are known numbers. Columns carry no type
        // here, so even a numeric column goes through jet_add, which has the actual values at run
        // time.
        if (isNum(a) && isNum(b)) {
            v.sql = wrap(a.sql + QLatin1String(" + ") + b.sql);
            v.type = ValueType::Number;
        } else {
            v.sql = QStringLiteral("jet_add(%1, %2)").arg(a.sql, b.sql);
            v.type = (a.type == ValueType::Text && b.type == ValueType::Text) ? ValueType::Text : ValueType::Unknown;
        }
    } else if (op == u"-") {
        if (isNum(a) && isNum(b)) {
            v.sql = wrap(a.sql + QLatin1String(" - ") + b.sql);
            v.type = ValueType::Number;
        } else {
            // The type stays Unknown, so an enclosing + or - uses the run-time function as well.
            v.sql = QStringLiteral("jet_sub(%1, %2)").arg(a.sql, b.sql);
        }
    } else if (op == u"*") {
        v.sql = wrap(a.sql + QLatin1String(" * ") + b.sql);
        v.type = ValueType::Number;
    } else if (op == u"/") {
        // The store divides two integers as integers, which would make 1 / 2 give 0; with the cast
        // it is 0.5.
        v.sql = QStringLiteral("(CAST(%1 AS REAL) / %2)").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"\\") {
        // Here the integer division is wanted, so both operands pass through jet_clng and no cast
        // to REAL is made.
        v.sql = QStringLiteral("(jet_clng(%1) / jet_clng(%2))").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"MOD") {
        v.sql = QStringLiteral("(jet_clng(%1) % jet_clng(%2))").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else if (op == u"^") {
        v.sql = QStringLiteral("jet_pow(%1, %2)").arg(a.sql, b.sql);
        v.type = ValueType::Number;
    } else {
        fail(3075, err::missingOperator(fragment(e)));
    }
    return v;
}

// The arguments are emitted first, since mapFunction() builds the call from their finished SQL. It
// also reports an unknown name or a wrong argument count, each with its own error number.
Value Emitter::call(const Expr& e, const Scope& scope)
{
    QStringList args;
    bool inner = false;
    // The arguments report to a local flag, which is then passed on together with the call's own.
    // This way Round(Sum(x)) marks the query as an aggregate one although Round itself isn't an
    // aggregate.
    bool* saved = m_aggregate;
    m_aggregate = &inner; // an aggregate inside an aggregate's argument still counts once
    for (const auto& a : e.args)
        args << expr(*a, scope).sql;
    m_aggregate = saved;
    MappedCall mc;
    switch (mapFunction(e.text, args, e.star, mc)) {
    case MapResult::UnknownFunction: fail(3085, err::undefinedFunction(e.text));
    case MapResult::WrongArgumentCount: fail(3075, err::wrongArgumentCount(fragment(e)));
    case MapResult::Ok: break;
    }
    if ((mc.aggregate || inner) && m_aggregate)
        *m_aggregate = true;
    Value v;
    v.sql = mc.sql;
    v.type = mc.type;
    return v;
}

// The recursive centre of the emitter: each kind of node emits its operands through this method
// and joins their SQL. The scope decides how names resolve, and parameters are registered as a
// side effect, so emitting a node only to look at it is not free.
Value Emitter::expr(const Expr& e, const Scope& scope)
{
    Value v;
    switch (e.kind) {
    case Expr::Kind::Null:
        v.sql = QStringLiteral("NULL");
        v.type = ValueType::Null;
        return v;
    case Expr::Kind::Number:
        // Tried before the literal is written: if its position is in the given list, a parameter
        // place goes into the SQL instead of the value. The type is still set, so the operators
        // around it choose the same SQL either way.
        if (literalSlotAt(e, ValueType::Number, v))
            return v;
        v.sql = e.text;
        v.type = ValueType::Number;
        return v;
    case Expr::Kind::String:
        if (literalSlotAt(e, ValueType::Text, v))
            return v;
        v.sql = quoteString(e.text);
        v.type = ValueType::Text;
        return v;
    case Expr::Kind::Date: {
        const auto dt = ov::parseDateText(e.text);
        if (!dt)
            fail(3075, err::syntaxInDate(fragment(e)));
        // A date is written as text in the stored format, so it compares with stored values as
        // text. The type Date keeps the case-blind collation away from it.
        v.sql = quoteString(ov::formatStoredDateTime(*dt));
        v.type = ValueType::Date;
        return v;
    }
    case Expr::Kind::Bool:
        // True is -1 in Jet, not the store's 1, so a comparison of a yes/no field with True needs
        // this value.
        v.sql = e.boolValue ? QStringLiteral("-1") : QStringLiteral("0");
        v.type = ValueType::Number;
        return v;
    case Expr::Kind::Name: return name(e, scope);
    case Expr::Kind::Star: fail(3075, err::missingOperator(fragment(e)));
    case Expr::Kind::Unary: {
        const Value a = expr(*e.args[0], scope);
        if (e.text == u"NOT")
            v.sql = QStringLiteral("(NOT %1)").arg(a.sql);
        else if (e.text == u"-")
            v.sql = QStringLiteral("(-%1)").arg(a.sql);
        else
            v.sql = a.sql;
        // Unary plus writes only its operand, but the result is no longer marked as a column:
        // without an alias, +[City] is named like any other expression in the output. NOT and
        // minus give a number whatever the operand's type.
        v.type = e.text == u"+" ? a.type : ValueType::Number;
        return v;
    }
    case Expr::Kind::Binary: return binary(e, scope);
    case Expr::Kind::Call: return call(e, scope);
    case Expr::Kind::Like: {
        const Value a = expr(*e.args[0], scope);
        const Value b = expr(*e.args[1], scope);
        v.sql = QStringLiteral("%1jet_like(%2, %3)").arg(e.negated ? QStringLiteral("NOT ") : QString(), a.sql, b.sql);
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Kind::Between: {
        const Value a = expr(*e.args[0], scope);
        const Value lo = expr(*e.args[1], scope);
        const Value hi = expr(*e.args[2], scope);
        // In BETWEEN and IN the store takes the collation from the tested value, so it is added to
        // the left operand and not to the bounds or items.
        v.sql = QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                    .arg(withTextCollation(a), e.negated ? QStringLiteral("NOT ") : QString(), lo.sql, hi.sql);
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Kind::InList: {
        const Value a = expr(*e.args[0], scope);
        QStringList items;
        // The first argument is the tested value; the list starts at the second.
        for (size_t i = 1; i < e.args.size(); ++i)
            items << expr(*e.args[i], scope).sql;
        v.sql = QStringLiteral("(%1 %2IN (%3))")
                    .arg(withTextCollation(a), e.negated ? QStringLiteral("NOT ") : QString(),
                         items.join(QStringLiteral(", ")));
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Kind::InSelect: {
        const Value a = expr(*e.args[0], scope);
        v.sql = QStringLiteral("(%1 %2IN (%3))")
                    .arg(withTextCollation(a), e.negated ? QStringLiteral("NOT ") : QString(), sub(*e.select, scope));
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Kind::IsNull: {
        const Value a = expr(*e.args[0], scope);
        v.sql = QStringLiteral("(%1 IS %2NULL)").arg(a.sql, e.negated ? QStringLiteral("NOT ") : QString());
        v.type = ValueType::Number;
        return v;
    }
    case Expr::Kind::Exists:
        v.sql = QStringLiteral("EXISTS (%1)").arg(sub(*e.select, scope));
        v.type = ValueType::Number;
        return v;
    // The type stays Unknown, since nothing is carried over from the subselect's column.
    case Expr::Kind::SubSelect: v.sql = QStringLiteral("(%1)").arg(sub(*e.select, scope)); return v;
    }
    fail(3075, err::missingOperator(fragment(e)));
}

// Emits a stored query as a bracketed subselect and returns its SQL and column names; the caller
// adds the alias. Parsing and emitting happen anew at each mention. Only a SELECT without INTO can
// serve as a source, and a name the catalog doesn't know ends here as a missing input table.
Source Emitter::storedQuerySource(const QString& queryName, int pos)
{
    const auto text = m_catalog ? m_catalog->storedQuerySql(queryName) : std::nullopt;
    if (!text)
        fail(3078, err::inputTable(queryName));
    // Only queries still being inlined are on the stack. A query that reaches itself through
    // others, A to B to A, fails, while two mentions side by side are fine.
    for (const QString& q : std::as_const(m_queryStack)) {
        if (sameName(q, queryName))
            fail(3103, err::circularReference(queryName));
    }
    Statement st;
    TranslateError perr;
    if (!parseStatement(*text, st, perr))
        fail(perr.number, perr.description);
    if (st.kind != Statement::Kind::Select || st.select->hasInto)
        fail(3078, err::inputTable(queryName));

    const QString* savedText = m_text;
    const int savedRef = m_refPos;
    // A query nested in another keeps the position of the outermost mention, because only that one
    // is a place in the statement's own text.
    if (m_refPos < 0)
        m_refPos = pos;
    // Points at the local text, so it has to be set back before this method returns.
    m_text = &*text;
    m_queryStack << queryName;
    // Declared parameters are registered before the body so that their keys follow the
    // declaration. A name the outer statement has already registered keeps its earlier place.
    for (size_t i = 0; i < st.params.size(); ++i)
        paramId(st.params[i].name, m_refPos, int(i));
    // There is no outer scope: a stored query can't see the fields of the statement that uses it,
    // and an unknown name in it becomes a parameter.
    SelectOut out = select(*st.select, nullptr, false, false);
    m_queryStack.removeLast();
    m_text = savedText;
    m_refPos = savedRef;

    Source src;
    for (const OutputColumn& c : std::as_const(out.columns))
        src.columns << c.name;
    src.sql = QLatin1Char('(') + out.sql + QLatin1Char(')');
    return src;
}

// Walks the join tree from left to right and appends one source per leaf. That order sets the
// expansion of a star and the numbers in generated names, whatever order the joins are later
// written in.
void Emitter::collectSources(const FromItem& item, Scope& scope)
{
    if (item.kind == FromItem::Kind::Join) {
        collectSources(*item.left, scope);
        collectSources(*item.right, scope);
        return;
    }
    Source src;
    if (item.kind == FromItem::Kind::SubSelect) {
        // A subselect in FROM sees neither its neighbours nor an enclosing query, so it gets no
        // outer scope.
        const SelectOut out = select(*item.select, nullptr, false, false);
        for (const OutputColumn& c : std::as_const(out.columns))
            src.columns << c.name;
        src.sql = QLatin1Char('(') + out.sql + QLatin1Char(')');
        // The store's SQL needs a name to qualify columns with, so an unnamed subselect gets one
        // from its index, such as jet_sub0 for the first source.
        src.alias = item.alias.isEmpty() ? QStringLiteral("jet_sub%1").arg(scope.sources.size()) : item.alias;
    } else {
        src.name = item.name;
        src.alias = item.alias.isEmpty() ? item.name : item.alias;
        // A table comes before a stored query of the same name. An empty column list is taken to
        // mean that there is no such table.
        const QStringList cols = m_catalog ? m_catalog->tableColumns(item.name) : QStringList();
        if (!cols.isEmpty()) {
            src.columns = cols;
            src.baseTable = true;
            src.sql = quoteName(item.name);
        } else {
            const Source q = storedQuerySource(item.name, item.pos);
            src.columns = q.columns;
            src.sql = q.sql;
        }
    }
    src.emitAlias = src.alias;
    src.sql += QLatin1String(" AS ") + quoteName(src.emitAlias);
    // Two sources under one alias would make qualified names unclear, so FROM T, T fails, while
    // FROM T, T AS U is accepted.
    for (const Source& other : scope.sources) {
        if (sameName(other.alias, src.alias))
            fail(3131, err::fromClause());
    }
    m_sourceOf[&item] = int(scope.sources.size());
    scope.sources.push_back(std::move(src));
}

// True also for a single source, which holds no join that could be an outer one.
bool Emitter::allInner(const FromItem& item)
{
    if (item.kind != FromItem::Kind::Join)
        return true;
    return item.join == JoinType::Inner && allInner(*item.left) && allInner(*item.right);
}

void Emitter::markNested(const FromItem& item, Scope& scope)
{
    if (item.kind == FromItem::Kind::Join) {
        markNested(*item.left, scope);
        markNested(*item.right, scope);
        return;
    }
    scope.sources[size_t(m_sourceOf[&item])].rowidUsable = false;
}

// Writes the join tree as text. Each leaf must already be in the scope, because an ON condition
// may name sources that stand further right.
QString Emitter::fromText(const FromItem& item, Scope& scope)
{
    if (item.kind != FromItem::Kind::Join)
        return scope.sources[size_t(m_sourceOf[&item])].sql;
    const FromItem* l = item.left.get();
    const FromItem* r = item.right.get();
    JoinType type = item.join;
    if (type == JoinType::Right) { // the store knows only left joins: swap the sides
        // Only the written order changes. Columns follow the order of collecting and parameters
        // are numbered by text position, so neither is disturbed by the swap.
        std::swap(l, r);
        type = JoinType::Left;
    }
    const QString left = fromText(*l, scope);
    const QString on = QLatin1Char('(') + expr(*item.on, scope).sql + QLatin1Char(')');
    const QString kw = type == JoinType::Inner ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT JOIN ");
    if (r->kind != FromItem::Kind::Join)
        return left + kw + fromText(*r, scope) + QLatin1String(" ON ") + on;
    // A INNER JOIN (B INNER JOIN C ON p) ON q comes out as A INNER JOIN B INNER JOIN C ON (p) AND
    // (q). No brackets are needed, so the rowids of B and C stay within reach.
    if (type == JoinType::Inner && allInner(*r)) {
        // An inner group on the right of an inner join flattens: its last ON
        // takes this join's condition as well.
        return left + kw + fromText(*r, scope) + QLatin1String(" AND ") + on;
    }
    // With an outer join involved the brackets must stay. The sources inside them lose their
    // usable rowid, which core() reads later, so the FROM text has to be made before the rowid
    // columns are added.
    markNested(*r, scope);
    return left + kw + QLatin1Char('(') + fromText(*r, scope) + QLatin1String(") ON ") + on;
}

// Covers literals and signed or negated literals such as -1. A binary expression doesn't count,
// even when both operands are literals.
bool isConstant(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Null:
    case Expr::Kind::Number:
    case Expr::Kind::String:
    case Expr::Kind::Date:
    case Expr::Kind::Bool: return true;
    case Expr::Kind::Unary: return isConstant(*e.args[0]);
    default: return false;
    }
}

// An empty result means that the term is to be left out, and the caller has to skip it.
QString Emitter::orderTerm(const OrderItem& o, const Scope& scope)
{
    // Sorting by a constant changes nothing; the store would read a number
    // as a column position.
    if (isConstant(*o.expr))
        return QString();
    const Value v = expr(*o.expr, scope);
    QString term = withTextCollation(v);
    if (o.desc)
        term += QLatin1String(" DESC");
    return term;
}

// Emits one SELECT without its unions. The order is fixed by what depends on what: sources, FROM
// text, select list (which fills the aliases), then WHERE, GROUP BY and HAVING, and last the rowid
// columns and ORDER BY. A null order means that the caller deals with the sorting.
SelectOut Emitter::core(const Select& s, const Scope* outer, const std::vector<OrderItem>* order, bool top,
                        bool withRowIds)
{
    Scope scope;
    scope.outer = outer;
    for (const auto& item : s.from)
        collectSources(*item, scope);
    QStringList fromParts;
    for (const auto& item : s.from)
        fromParts << fromText(*item, scope);

    // Collects whether the select list, WHERE, GROUP BY or HAVING holds an aggregate of this
    // query. The outer flag is put back once these parts are done.
    bool aggregate = false;
    bool* savedAgg = m_aggregate;
    m_aggregate = &aggregate;

    SelectOut out;
    QStringList cols;
    // Runs parallel to out.columns: the source index of each output column, or -1 for an
    // expression or a column of an outer query.
    std::vector<int> colSource;
    // Fields without a name of their own are called Expr1000, Expr1001 and so on; aliased items
    // and plain columns use up no number.
    int exprNumber = 1000;
    for (const SelectItem& item : s.items) {
        const Expr& e = *item.expr;
        if (e.kind == Expr::Kind::Star) {
            bool matched = false;
            for (size_t i = 0; i < scope.sources.size(); ++i) {
                const Source& src = scope.sources[i];
                // T.* takes only the source with that alias, a lone star takes them all in order.
                if (!e.parts.isEmpty() && !sameName(src.alias, e.parts[0]))
                    continue;
                matched = true;
                for (const QString& c : src.columns) {
                    const Value v = columnValue(scope, int(i), c);
                    cols << v.sql;
                    OutputColumn oc;
                    oc.name = c;
                    if (src.baseTable) {
                        oc.baseTable = src.name;
                        oc.baseColumn = c;
                    }
                    out.columns << oc;
                    colSource.push_back(int(i));
                }
            }
            // A star that matches no source is an error of its own kind when there is no FROM at
            // all, and a syntax error when the qualifier is unknown.
            if (!matched)
                fail(scope.sources.empty() ? 3141 : 3075,
                     scope.sources.empty() ? err::selectReserved() : err::missingOperator(fragment(e)));
            continue;
        }
        const Value v = expr(e, scope);
        OutputColumn oc;
        int source = -1;
        // In a subselect the column may belong to an outer query. Its source index then refers to
        // that other scope, so using it here would pick the wrong table.
        if (v.column && v.scope == &scope) {
            const Source& src = scope.sources[size_t(v.source)];
            if (src.baseTable) {
                oc.baseTable = src.name;
                oc.baseColumn = v.columnName;
            }
            source = v.source;
        }
        if (!item.alias.isEmpty())
            oc.name = item.alias;
        else if (v.column)
            oc.name = v.columnName;
        else
            oc.name = QStringLiteral("Expr%1").arg(exprNumber++);
        cols << v.sql;
        out.columns << oc;
        colSource.push_back(source);
        // Added after the item's own SQL is made, so an alias can't refer to itself. Later items
        // can use it: after Price * 2 AS P, the item P + 1 repeats the product in brackets.
        if (!item.alias.isEmpty())
            scope.aliases.emplace_back(item.alias, v.sql);
    }

    // Two fields of the same name are told apart by their source, as Jet does
    // (an alias given in the text is kept as written).
    std::vector<bool> rename(size_t(out.columns.size()), false);
    // Names are compared first and changed in a second pass. Changing them at once would turn the
    // first ID into T.ID, and the second ID would no longer find its double.
    for (int i = 0; i < out.columns.size(); ++i) {
        if (colSource[size_t(i)] < 0)
            continue;
        bool aliased = false;
        // If an alias in the text has this name, the column keeps it unchanged.
        for (const SelectItem& it : s.items)
            aliased = aliased || (!it.alias.isEmpty() && sameName(it.alias, out.columns[i].name));
        for (int j = 0; j < out.columns.size() && !aliased; ++j) {
            if (i != j && sameName(out.columns[i].name, out.columns[j].name))
                rename[size_t(i)] = true;
        }
    }
    for (int i = 0; i < out.columns.size(); ++i) {
        if (rename[size_t(i)])
            out.columns[i].name =
                scope.sources[size_t(colSource[size_t(i)])].alias + QLatin1Char('.') + out.columns[i].name;
    }
    // Each column is given its name explicitly, because a query around this one refers to it by
    // the name in out.columns. Here cols and out.columns still have the same length; the hidden
    // columns come later.
    for (int i = 0; i < out.columns.size(); ++i)
        cols[i] += QLatin1String(" AS ") + quoteName(out.columns[i].name);

    QString where, groupBy, having;
    if (s.where)
        where = expr(*s.where, scope).sql;
    QStringList groups;
    for (const auto& g : s.groupBy)
        groups << expr(*g, scope).sql;
    if (s.having)
        having = expr(*s.having, scope).sql;
    m_aggregate = savedAgg;

    QString tail;
    if (!fromParts.isEmpty())
        tail += QLatin1String(" FROM ") + fromParts.join(QStringLiteral(", "));
    if (!where.isEmpty())
        tail += QLatin1String(" WHERE ") + where;
    if (!groups.isEmpty())
        tail += QLatin1String(" GROUP BY ") + groups.join(QStringLiteral(", "));
    if (!having.isEmpty()) {
        // The store wants GROUP BY before HAVING; Jet takes HAVING alone as a
        // condition on the one group of an aggregate query, or on the rows.
        if (groups.isEmpty() && aggregate)
            tail += QLatin1String(" GROUP BY NULL");
        // With neither groups nor aggregates the HAVING condition filters rows, so it starts the
        // WHERE clause or is joined to an existing one by AND.
        tail += (groups.isEmpty() && !aggregate ? QLatin1String(where.isEmpty() ? " WHERE " : " AND ")
                                                : QLatin1String(" HAVING "))
                + having;
    }

    const bool distinct = s.distinct == Select::Distinct::Distinct;
    // Rows can be traced back to a table only if each result row stands for one row of each
    // source. Grouping, DISTINCT and unions break that, and at least one source must be a real
    // table.
    out.updatable =
        !distinct && groups.isEmpty() && !aggregate && !s.having && !s.unionNext
        && std::any_of(scope.sources.begin(), scope.sources.end(), [](const Source& src) { return src.baseTable; });

    if (top && withRowIds && out.updatable) {
        std::unordered_map<int, int> rowidColumn;
        for (size_t i = 0; i < scope.sources.size(); ++i) {
            const Source& src = scope.sources[i];
            if (!src.baseTable || !src.rowidUsable)
                continue;
            // The index counts the visible columns first: with three of them, two usable tables
            // have their rowids at 3 and 4.
            rowidColumn[int(i)] = int(out.columns.size()) + out.hidden;
            cols << quoteName(src.emitAlias) + QLatin1String(".rowid AS ")
                        + quoteName(QStringLiteral("jet_rowid_%1").arg(i));
            ++out.hidden;
        }
        // Tells each table column where the rowid of its row is found. Expressions have the source
        // -1 and find no entry, and neither do columns of a bracketed join.
        for (int i = 0; i < out.columns.size(); ++i) {
            const auto it = rowidColumn.find(colSource[size_t(i)]);
            if (it != rowidColumn.end() && !out.columns[i].baseTable.isEmpty())
                out.columns[i].rowidColumn = it->second;
        }
    }

    // Kept apart from the ORDER BY because TOP with PERCENT uses head and tail again to count the
    // rows, where sorting would be of no use.
    const QString head = QLatin1String(distinct ? "SELECT DISTINCT " : "SELECT ") + cols.join(QStringLiteral(", "));
    out.sql = head + tail;
    if (order && !order->empty()) {
        QStringList terms;
        for (const OrderItem& o : *order) {
            const QString term = orderTerm(o, scope);
            if (!term.isEmpty())
                terms << term;
        }
        if (!terms.isEmpty())
            out.sql += QLatin1String(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (s.top) {
        // The share of rows is rounded up: 25 percent of 10 rows gives 2.5 + 0.999999, cut to 3,
        // while 25 percent of 20 rows gives 5.999999, cut to 5. The repeated query text holds the
        // same parameter ids, so both copies get the same numbers.
        if (s.topPercent) {
            out.sql += QStringLiteral(" LIMIT (SELECT CAST(COUNT(*) * %1 / 100.0 + 0.999999 AS INTEGER) FROM (%2))")
                           .arg(QString::number(*s.top, 'g', 15), head + tail);
        } else {
            out.sql += QStringLiteral(" LIMIT %1").arg(qint64(*s.top));
        }
    }
    return out;
}

// A single SELECT goes straight to core(). In a union the parts are emitted without sorting or
// rowids, and the ORDER BY kept on the first part is applied to the whole; the column names are
// those of the first part.
SelectOut Emitter::select(const Select& s, const Scope* outer, bool top, bool withRowIds)
{
    if (!s.unionNext)
        return core(s, outer, &s.orderBy, top, withRowIds);
    SelectOut out = core(s, outer, nullptr, false, false);
    for (const Select *next = s.unionNext.get(), *prev = &s; next; prev = next, next = next->unionNext.get()) {
        const SelectOut part = core(*next, outer, nullptr, false, false);
        // The unionAll flag belongs to the part on the left of the operator, hence prev and not
        // next.
        out.sql += (prev->unionAll ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ")) + part.sql;
    }
    out.updatable = false;
    // A row of a union can come from any part, so its columns are tied to no table.
    for (OutputColumn& c : out.columns) {
        c.baseTable.clear();
        c.baseColumn.clear();
    }
    if (!s.orderBy.empty()) {
        // A union is ordered by its output columns.
        QStringList terms;
        for (const OrderItem& o : s.orderBy) {
            QString term;
            if (o.expr->kind == Expr::Kind::Name) {
                // Only the last part of the name counts, since the sources are out of sight after
                // a union: T.City sorts by the output column City.
                const QString n = o.expr->parts.last();
                for (const OutputColumn& c : std::as_const(out.columns))
                    if (sameName(c.name, n))
                        term = quoteName(c.name);
            } else if (o.expr->kind == Expr::Kind::Number) {
                // A number is kept as a column position here, unlike in a single SELECT, where
                // orderTerm() drops it.
                term = o.expr->text;
            }
            // Neither a known output name nor a number: an expression can't sort a union.
            if (term.isEmpty())
                fail(3138, err::orderByClause());
            terms << term + QLatin1String(" COLLATE JETTEXT") + (o.desc ? QLatin1String(" DESC") : QLatin1String(""));
        }
        out.sql += QLatin1String(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    return out;
}

// Fills the translation for one statement; the SQL still holds marked parameter ids until
// finalize() has run. For SELECT INTO the SQL is the plain SELECT, and the target is handed over
// separately in targetTable and externalFile.
void Emitter::statement(Statement& st, const TranslateOptions& options, Translation& out)
{
    declareParameters(st.params);
    switch (st.kind) {
    case Statement::Kind::Select: {
        const Select& s = *st.select;
        // Hidden rowid columns would end up in the new table of a SELECT INTO, so they are not
        // asked for there.
        const SelectOut so = select(s, nullptr, true, options.withRowIds && !s.hasInto);
        out.kind = s.hasInto ? StatementKind::SelectInto : StatementKind::Select;
        out.sql = so.sql;
        out.columns = so.columns;
        out.hiddenColumns = so.hidden;
        out.updatable = so.updatable && !s.hasInto;
        if (s.hasInto) {
            out.targetTable = s.intoTable;
            out.externalFile = s.intoFile;
        }
        return;
    }
    case Statement::Kind::Insert: {
        out.kind = StatementKind::Insert;
        out.targetTable = st.table;
        out.externalFile = st.externalFile;
        QStringList targetCols;
        // The columns of a table in an external file aren't known here, so its field names go
        // unchecked and targetCols stays empty.
        if (!st.hasExternal) {
            targetCols = m_catalog ? m_catalog->tableColumns(st.table) : QStringList();
            if (targetCols.isEmpty())
                fail(3078, err::inputTable(st.table));
        }
        QString target = st.hasExternal ? QStringLiteral("\"jet_ext\".") + quoteName(st.table) : quoteName(st.table);
        QStringList cols;
        for (const QString& c : std::as_const(st.columns)) {
            if (!targetCols.isEmpty()) {
                const int i = indexOfName(targetCols, c);
                if (i < 0)
                    fail(3127, err::unknownDestinationField(c));
                cols << quoteName(targetCols[i]);
            } else {
                cols << quoteName(c);
            }
        }
        QString body;
        if (st.select) {
            const SelectOut so = select(*st.select, nullptr, false, false);
            if (cols.isEmpty()) {
                // Without a field list the fields go by name where every name is
                // the target's, by position otherwise.
                bool byName = true;
                QStringList named;
                // With a target of ID, Name and City, selecting Name and ID writes the field list
                // (Name, ID). One column whose name isn't in the target, such as Expr1000, drops
                // the list and the store fills by position. For an external target each column
                // must come straight from a table instead.
                for (const OutputColumn& c : std::as_const(so.columns)) {
                    if (targetCols.isEmpty()) {
                        byName = byName && !c.baseColumn.isEmpty();
                        named << quoteName(c.name);
                    } else {
                        const int i = indexOfName(targetCols, c.name);
                        byName = byName && i >= 0;
                        if (i >= 0)
                            named << quoteName(targetCols[i]);
                    }
                }
                if (byName)
                    cols = named;
            } else if (cols.size() != so.columns.size()) {
                fail(3346, err::valuesCount());
            }
            body = so.sql;
        } else {
            // VALUES has no sources, so a name in it becomes a parameter unless it is a function
            // callable without brackets.
            Scope none;
            QStringList values;
            for (const auto& v : st.values)
                values << expr(*v, none).sql;
            // Without a field list the values fill the table's columns by position, so their count
            // must match exactly.
            if (cols.isEmpty() && !targetCols.isEmpty() && values.size() != targetCols.size())
                fail(3346, err::valuesCount());
            body = QLatin1String("VALUES (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        out.sql =
            QLatin1String("INSERT INTO ") + target
            + (cols.isEmpty() ? QString() : QLatin1String(" (") + cols.join(QStringLiteral(", ")) + QLatin1Char(')'))
            + QLatin1Char(' ') + body;
        return;
    }
    case Statement::Kind::Update:
    case Statement::Kind::Delete: {
        const bool isUpdate = st.kind == Statement::Kind::Update;
        out.kind = isUpdate ? StatementKind::Update : StatementKind::Delete;
        Scope scope;
        for (const auto& item : st.from)
            collectSources(*item, scope);
        // The table whose rows change.
        int target = -1;
        if (!isUpdate && !st.deleteTarget.isEmpty()) {
            for (size_t i = 0; i < scope.sources.size(); ++i)
                if (sameName(scope.sources[i].alias, st.deleteTarget))
                    target = int(i);
            if (target < 0)
                fail(3128, err::deleteTable());
        } else if (isUpdate && scope.sources.size() > 1) {
            // With several sources the first assignment decides which table is updated: by its
            // qualifier if it has one, otherwise by the first source that has the field. The check
            // of each assignment below then rejects fields of other tables.
            const Expr& t = *st.sets.front().target;
            for (size_t i = 0; i < scope.sources.size() && target < 0; ++i) {
                const Source& src = scope.sources[i];
                if (t.parts.size() == 2 ? sameName(src.alias, t.parts[0]) : indexOfName(src.columns, t.parts[0]) >= 0)
                    target = int(i);
            }
        } else {
            target = scope.sources.size() == 1 ? 0 : -1;
        }
        // Also rejects a stored query or subselect as the target, and a DELETE over several
        // sources that names none.
        if (target < 0 || !scope.sources[size_t(target)].baseTable)
            fail(isUpdate ? 3144 : 3128, isUpdate ? err::updateStatement() : err::deleteTable());
        // The target's emitAlias, and with several sources its sql, must be changed before any
        // WHERE, ON or SET expression is emitted, because columnValue() and fromText() copy them
        // into their text. The alias is left alone so that references in the statement still
        // resolve.
        Source& tsrc = scope.sources[size_t(target)];
        out.targetTable = tsrc.name;
        const QString table = quoteName(tsrc.name);
        const bool single = scope.sources.size() == 1;
        if (single) {
            // The statement's own alias is not written: references use the table.
            tsrc.emitAlias = tsrc.name;
        } else {
            // The target's row number travels as an ordinary column, which
            // stays visible even inside a bracketed outer join.
            tsrc.emitAlias = QStringLiteral("jet_target");
            tsrc.sql =
                QLatin1String("(SELECT rowid AS \"jet_rowid\", * FROM ") + table + QLatin1String(") AS \"jet_target\"");
        }
        QString where = st.where ? expr(*st.where, scope).sql : QString();
        QString from;
        if (!single) {
            QStringList parts;
            for (const auto& item : st.from)
                parts << fromText(*item, scope);
            from = parts.join(QStringLiteral(", "));
        }
        // Limits the change to target rows that occur in the joined rows passing the criteria. A
        // row that occurs several times in the join is still changed once, as IN only asks whether
        // its rowid is there.
        auto rowFilter = [&]() {
            return QLatin1String(" WHERE rowid IN (SELECT \"jet_target\".\"jet_rowid\" FROM ") + from
                   + (where.isEmpty() ? QString() : QLatin1String(" WHERE ") + where) + QLatin1Char(')');
        };
        if (!isUpdate) {
            out.sql = QLatin1String("DELETE FROM ") + table
                      + (single ? (where.isEmpty() ? QString() : QLatin1String(" WHERE ") + where) : rowFilter());
            return;
        }
        QStringList sets;
        for (const Assignment& a : st.sets) {
            const Expr& t = *a.target;
            QString column;
            // The field must be a column of the target, either unqualified or qualified by the
            // target's alias.
            if (t.parts.size() <= 2 && (t.parts.size() == 1 || sameName(t.parts[0], tsrc.alias))) {
                const int c = indexOfName(tsrc.columns, t.parts.last());
                if (c >= 0)
                    column = tsrc.columns[c];
            }
            if (column.isEmpty())
                fail(3144, err::updateStatement());
            const Value v = expr(*a.value, scope);
            // With several sources the value is read by a subselect over the same join, tied to
            // the current row by its rowid. The criteria are repeated so that the value comes from
            // a joined row that passes them, and LIMIT 1 settles on one where several match.
            if (single)
                sets << quoteName(column) + QLatin1String(" = ") + v.sql;
            else
                sets << quoteName(column) + QLatin1String(" = (SELECT ") + v.sql + QLatin1String(" FROM ") + from
                            + QLatin1String(" WHERE \"jet_target\".\"jet_rowid\" = ") + table + QLatin1String(".rowid")
                            + (where.isEmpty() ? QString() : QLatin1String(" AND ") + where)
                            + QLatin1String(" LIMIT 1)");
        }
        // The row filter is needed besides the subselects: a row without a match in the join would
        // otherwise be set to NULL.
        out.sql = QLatin1String("UPDATE ") + table + QLatin1String(" SET ") + sets.join(QStringLiteral(", "))
                  + (single ? (where.isEmpty() ? QString() : QLatin1String(" WHERE ") + where) : rowFilter());
        return;
    }
    }
}

// Numbers the parameters by their keys and replaces the marked ids. If id 0 was found at position
// 50 and id 1 at position 10, id 1 becomes ?1 and id 0 becomes ?2; names then lists them in that
// order, so the name of ?n stands at index n - 1.
QString Emitter::finalize(const QString& sql, QStringList& names) const
{
    std::vector<int> order(m_params.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Equal keys are possible, for instance for the first declared parameters of two nested stored
    // queries. The stable sort keeps these in the order of registration.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const Param& pa = m_params[size_t(a)];
        const Param& pb = m_params[size_t(b)];
        return pa.key1 != pb.key1 ? pa.key1 < pb.key1 : pa.key2 < pb.key2;
    });
    std::vector<int> number(m_params.size());
    names.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        // The inverse of order: it leads from an id to its number, counted from 1.
        number[size_t(order[i])] = int(i) + 1;
        names << m_params[size_t(order[i])].name;
    }
    if (m_params.empty())
        return sql;
    QString out;
    out.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] != kMark) {
            out += sql[i];
            continue;
        }
        const qsizetype close = sql.indexOf(kMark, i + 1);
        const int id = sql.mid(i + 1, close - i - 1).toInt();
        out += QString::number(number[size_t(id)]);
        // Continues after the closing mark; the question mark before the opening one has already
        // been copied.
        i = close;
    }
    return out;
}

} // namespace

// The translation is built in a local and moved to out only at the end, so a failed call sets err
// and leaves out as it was.
bool emitStatement(const QString& text, Statement& st, const Catalog& catalog, const TranslateOptions& options,
                   Translation& out, TranslateError& err, const QList<int>* literalPositions)
{
    try {
        Emitter em(text, &catalog, literalPositions);
        Translation t;
        em.statement(st, options, t);
        t.sql = em.finalize(t.sql, t.parameters);
        if (literalPositions) {
            // The literals' slots leave the names a caller gives.
            QStringList names;
            for (const QString& n : std::as_const(t.parameters)) {
                if (!n.isEmpty() && n.at(0) == QChar(kLiteralSlotMark)) {
                    // Literal k is stored as -1 - k, which is negative even for k = 0, while a
                    // named parameter gets its index in the shortened list. Slots 0 and 1 around a
                    // parameter City give the binding -1, 0, -2 and the single name City.
                    t.binding << -1 - n.mid(1).toInt();
                } else {
                    t.binding << int(names.size());
                    names << n;
                }
            }
            t.parameters = names;
        }
        out = std::move(t);
        return true;
    } catch (const EmitFailure& f) {
        err.number = f.number;
        err.description = f.description;
        return false;
    }
}

// Translates a lone condition against a plain list of columns, written without a qualifier. Names
// outside the list become parameters. With no catalog, a subselect that reads a table or stored
// query fails as a missing input table. On failure sqlExpr and params are left as they were.
bool emitCriteria(const QString& text, Expr& e, const QStringList& columnNames, QString& sqlExpr, QStringList& params,
                  TranslateError& err)
{
    try {
        Emitter em(text, nullptr);
        Scope scope;
        Source src;
        src.columns = columnNames;
        src.bareColumns = true;
        scope.sources.push_back(src);
        const Value v = em.expr(e, scope);
        sqlExpr = em.finalize(v.sql, params);
        return true;
    } catch (const EmitFailure& f) {
        err.number = f.number;
        err.description = f.description;
        return false;
    }
}

} // namespace jetsql

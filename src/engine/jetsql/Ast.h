#pragma once
// The statement and expression trees of a parsed Jet statement.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace jetsql {

struct Select;
struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    enum class Kind {
        Null,
        Number,
        String,
        Date,
        Bool,
        Name, // parts: [qualifier.]name; a parameter or column, resolved when emitted
        Star, // * or t.* in a select list; qualifier in parts
        Unary, // op: "-", "+", "NOT"
        Binary, // op: arithmetic, comparison, AND, OR, XOR, MOD, &; AND and OR may have more than two args
        Call, // name, args; star for Count(*)
        Like, // args[0] Like args[1]
        Between, // args[0] Between args[1] And args[2]
        InList, // args[0] In (args[1..])
        InSelect, // args[0] In (select)
        IsNull, // args[0] Is [Not] Null
        Exists, // Exists (select)
        SubSelect // (select) as a value
    };
    Kind kind = Kind::Null;
    QString text; // literal text, operator, or function name
    QStringList parts; // Name / Star
    std::vector<ExprPtr> args;
    std::unique_ptr<Select> select;
    bool negated = false; // Not Like, Not Between, Not In, Is Not Null
    bool star = false; // Count(*)
    bool boolValue = false;
    bool parenthesized = false; // written in brackets: not merged into a chain
    int height = 1; // levels of the tree below and including this node, subqueries too
    int pos = 0; // offsets in the statement text
    int end = 0;

    Expr();
    ~Expr();
};

struct SelectItem {
    ExprPtr expr;
    QString alias;
};

enum class JoinType { Inner, Left, Right };

struct FromItem {
    enum class Kind { Table, SubSelect, Join };
    Kind kind = Kind::Table;
    QString name; // Table: table or stored query name
    QString alias;
    std::unique_ptr<Select> select; // SubSelect
    JoinType join = JoinType::Inner; // Join
    std::unique_ptr<FromItem> left, right;
    ExprPtr on;
    int pos = 0;

    FromItem();
    ~FromItem();
};

struct OrderItem {
    ExprPtr expr;
    bool desc = false;
};

struct Select {
    enum class Distinct { None, Distinct, DistinctRow };
    Distinct distinct = Distinct::None;
    std::optional<double> top;
    bool topPercent = false;
    std::vector<SelectItem> items;
    QString intoTable;
    QString intoFile;
    bool hasInto = false;
    std::vector<std::unique_ptr<FromItem>> from; // comma-separated list
    ExprPtr where;
    std::vector<ExprPtr> groupBy;
    ExprPtr having;
    std::vector<OrderItem> orderBy; // on the last select of a union: the whole union
    std::unique_ptr<Select> unionNext;
    bool unionAll = false;
    int height = 1; // of its deepest expression or subquery, plus one

    Select();
    ~Select();
};

struct ParamDecl {
    QString name;
    QString type;
};

struct Assignment {
    ExprPtr target; // a Name
    ExprPtr value;
};

struct Statement {
    enum class Kind { Select, Insert, Update, Delete };
    Kind kind = Kind::Select;
    std::vector<ParamDecl> params;
    std::unique_ptr<Select> select; // Select; Insert ... SELECT

    // Insert
    QString table;
    QString externalFile;
    bool hasExternal = false;
    QStringList columns;
    std::vector<ExprPtr> values; // Insert ... VALUES

    // Update: target tree in from[0]; Delete: from list
    std::vector<std::unique_ptr<FromItem>> from;
    std::vector<Assignment> sets;
    ExprPtr where;
    QString deleteTarget; // DELETE t.* FROM: "t"; empty otherwise
};

} // namespace jetsql

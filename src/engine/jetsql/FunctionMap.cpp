/*
 * Turns a call of a Jet function into SQLite text by way of one static table, which gives the
 * allowed argument count, the result type, whether it aggregates, and the SQL form. mapFunction
 * normalises the name, looks up the row, checks the count, fills in left-out arguments and then
 * writes either a jet_* call or an expanded template. The arguments are SQL already and are pasted
 * in without being parsed. The names and counts of the jet_* calls have to agree with what
 * registerFunctions creates on the connection.
 */
#include "engine/jetsql/FunctionMap.h"

#include <QHash>

namespace jetsql {

namespace {

// One row of the table. The counts are those of the Jet call as written, before mapFunction adds
// defaults. ValueType::Unknown marks results whose type follows from the arguments, as for iif, nz
// or max.
struct FunctionSpec {
    int minArgs;
    int maxArgs;
    ValueType type;
    bool aggregate;
    // SQL template: "%f" is "jet_<name>(args)", otherwise an explicit form
    // with %1, %2, %3 for the arguments.
    const char* form;
};

// Built on the first call and shared afterwards. Keys are lower case without "$", as canonical()
// makes them. With "%f" the key also becomes the SQL name, so "left" needs a registered jet_left,
// and a range such as 2 to 3 for "mid" needs a registration for both counts.
const QHash<QString, FunctionSpec>& specs()
{
    static const QHash<QString, FunctionSpec> table = {
        {QStringLiteral("count"), {1, 1, ValueType::Number, true, "count(%1)"}},
        {QStringLiteral("sum"), {1, 1, ValueType::Number, true, "sum(%1)"}},
        {QStringLiteral("avg"), {1, 1, ValueType::Number, true, "avg(%1)"}},
        {QStringLiteral("min"), {1, 1, ValueType::Unknown, true, "min(%1)"}},
        {QStringLiteral("max"), {1, 1, ValueType::Unknown, true, "max(%1)"}},
        {QStringLiteral("first"), {1, 1, ValueType::Unknown, true, "jet_first(%1)"}},
        {QStringLiteral("last"), {1, 1, ValueType::Unknown, true, "jet_last(%1)"}},
        {QStringLiteral("format"), {1, 2, ValueType::Text, false, "%f"}},
        {QStringLiteral("left"), {2, 2, ValueType::Text, false, "%f"}},
        {QStringLiteral("right"), {2, 2, ValueType::Text, false, "%f"}},
        {QStringLiteral("mid"), {2, 3, ValueType::Text, false, "%f"}},
        {QStringLiteral("len"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("ucase"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("lcase"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("trim"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("ltrim"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("rtrim"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("space"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("iif"), {3, 3, ValueType::Unknown, false, "(CASE WHEN (%1) THEN %2 ELSE %3 END)"}},
        // In a query Nz without a second argument gives a zero-length string.
        {QStringLiteral("nz"), {1, 2, ValueType::Unknown, false, "coalesce(%1, %2)"}},
        {QStringLiteral("isnull"), {1, 1, ValueType::Number, false, "(CASE WHEN (%1) IS NULL THEN -1 ELSE 0 END)"}},
        {QStringLiteral("val"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("cstr"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("clng"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("cint"), {1, 1, ValueType::Number, false, "jet_clng(%1)"}},
        {QStringLiteral("cdbl"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("cdate"), {1, 1, ValueType::Date, false, "jet_datevalue(%1)"}},
        {QStringLiteral("datevalue"), {1, 1, ValueType::Date, false, "%f"}},
        {QStringLiteral("dateserial"), {3, 3, ValueType::Date, false, "%f"}},
        {QStringLiteral("date"), {0, 0, ValueType::Date, false, "%f"}},
        {QStringLiteral("now"), {0, 0, ValueType::Date, false, "%f"}},
        {QStringLiteral("time"), {0, 0, ValueType::Date, false, "%f"}},
        {QStringLiteral("year"), {1, 1, ValueType::Number, false, "jet_datepart('yyyy', %1)"}},
        {QStringLiteral("month"), {1, 1, ValueType::Number, false, "jet_datepart('m', %1)"}},
        {QStringLiteral("day"), {1, 1, ValueType::Number, false, "jet_datepart('d', %1)"}},
        {QStringLiteral("hour"), {1, 1, ValueType::Number, false, "jet_datepart('h', %1)"}},
        {QStringLiteral("minute"), {1, 1, ValueType::Number, false, "jet_datepart('n', %1)"}},
        {QStringLiteral("second"), {1, 1, ValueType::Number, false, "jet_datepart('s', %1)"}},
        {QStringLiteral("weekday"), {1, 1, ValueType::Number, false, "jet_datepart('w', %1)"}},
        {QStringLiteral("datepart"), {2, 2, ValueType::Number, false, "%f"}},
        {QStringLiteral("dateadd"), {3, 3, ValueType::Date, false, "%f"}},
        {QStringLiteral("datediff"), {3, 3, ValueType::Number, false, "%f"}},
        {QStringLiteral("instr"), {2, 4, ValueType::Number, false, "%f"}},
        {QStringLiteral("str"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("abs"), {1, 1, ValueType::Number, false, "abs(%1)"}},
        {QStringLiteral("int"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("fix"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("sgn"), {1, 1, ValueType::Number, false, "%f"}},
        {QStringLiteral("round"), {1, 2, ValueType::Number, false, "%f"}},
        {QStringLiteral("chr"), {1, 1, ValueType::Text, false, "%f"}},
        {QStringLiteral("asc"), {1, 1, ValueType::Number, false, "%f"}},
    };
    return table;
}

// Lets "Left$", "LEFT" and "left" find the same row; one trailing "$" is removed.
QString canonical(const QString& name)
{
    QString n = name.toLower();
    if (n.endsWith(u'$'))
        n.chop(1);
    return n;
}

} // namespace

bool isBareFunction(const QString& name)
{
    const QString n = canonical(name);
    return n == u"date" || n == u"now" || n == u"time";
}

// Writes out only when the answer is Ok; after an error the caller's object is as it was. An
// unknown name is reported before a wrong count.
MapResult mapFunction(const QString& name, const QStringList& argsIn, bool star, MappedCall& out)
{
    const QString n = canonical(name);
    const auto it = specs().constFind(n);
    if (it == specs().cend())
        return MapResult::UnknownFunction;
    const FunctionSpec& fn = *it;
    QStringList args = argsIn;
    if (star) {
        // The star is accepted for Count alone, and argsIn is not looked at in that case.
        if (n != u"count")
            return MapResult::WrongArgumentCount;
        out = MappedCall{QStringLiteral("count(*)"), ValueType::Number, true};
        return MapResult::Ok;
    }
    if (args.size() < fn.minArgs || args.size() > fn.maxArgs)
        return MapResult::WrongArgumentCount;
    // The template for nz names %2, so the missing second argument is supplied as an empty SQL
    // string, giving coalesce(x, '').
    if (n == u"nz" && args.size() == 1)
        args << QStringLiteral("''");
    // Jet's optional start position comes first. Supplying 1 turns Instr(a, b) into jet_instr(1,
    // a, b), so that jetInstr finds the start in argument 0 whichever form was written.
    if (n == u"instr" && args.size() == 2)
        args.prepend(QStringLiteral("1"));
    out.type = fn.type;
    out.aggregate = fn.aggregate;
    const QString form = QLatin1String(fn.form);
    // Both texts are passed in one arg() call, which replaces the markers in a single step.
    // Chained calls would also replace a "%2" that happens to stand inside an argument.
    if (form == u"%f") {
        out.sql = QStringLiteral("jet_%1(%2)").arg(n, args.join(QStringLiteral(", ")));
        return MapResult::Ok;
    }
    QString sql;
    sql.reserve(form.size() + 32);
    // Copies the template and replaces the markers by hand, for the same reason: inserted
    // arguments are not scanned again, so a Like pattern or literal containing "%1" survives.
    // "(CASE WHEN (%1) THEN %2 ELSE %3 END)" with a, b, c gives "(CASE WHEN (a) THEN b ELSE c
    // END)".
    for (qsizetype i = 0; i < form.size(); ++i) {
        if (form[i] == u'%' && i + 1 < form.size() && form[i + 1].isDigit()) {
            const int k = form[i + 1].digitValue() - 1;
            sql += k < args.size() ? args[k] : QStringLiteral("NULL");
            ++i;
        } else {
            sql += form[i];
        }
    }
    out.sql = sql;
    return MapResult::Ok;
}

} // namespace jetsql

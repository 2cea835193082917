/*
 * Parses Jet SQL text into the syntax tree by recursive descent, with one method per grammar rule
 * and one per level of operator precedence. The text is tokenized once, and the rules share a
 * single cursor that moves forward only, looking at most one token ahead. Failures travel as
 * exceptions: expression rules throw a bare ExprFailure, the clause around them turns it into a
 * numbered error with the offending text, and parseStatement or parseCriteria hands that to the
 * caller. No rule resumes after a failure, so counters and partly built nodes need no repair.
 * Nesting depth and tree height are both bounded, since later passes recurse over the tree.
 */
#include "engine/jetsql/Parser.h"

#include "engine/jetsql/Errors.h"
#include "engine/jetsql/Lexer.h"

#include <algorithm>

namespace jetsql {

namespace {

// Thrown inside the parser only; parseStatement turns it into a TranslateError.
struct SyntaxFailure {
    int number;
    QString description;
};

// Thrown by expression rules; the clause that called them knows the error text.
struct ExprFailure { };

// Words that cannot be names unless bracketed: Order fails as a column, [Order] does not. LEFT and
// RIGHT are missing on purpose of the grammar, being function names too, so the FROM rules have to
// exclude them by hand wherever an alias may stand.
const char* const kReserved[] = {"SELECT",      "FROM",   "WHERE",      "GROUP", "ORDER",  "HAVING",  "BY",
                                 "AND",         "OR",     "NOT",        "XOR",   "LIKE",   "IS",      "IN",
                                 "BETWEEN",     "AS",     "ON",         "INNER", "JOIN",   "UNION",   "INTO",
                                 "VALUES",      "SET",    "MOD",        "NULL",  "TRUE",   "FALSE",   "DISTINCT",
                                 "DISTINCTROW", "TOP",    "ASC",        "DESC",  "EXISTS", "OUTER",   "INSERT",
                                 "UPDATE",      "DELETE", "PARAMETERS", "EQV",   "IMP",    "PERCENT", "ALL"};

// Bracketed names have another token type and so are not reserved, whatever they spell.
bool isReserved(const Token& t)
{
    if (t.type != Tok::Word)
        return false;
    for (const char* k : kReserved) {
        if (t.isWord(k))
            return true;
    }
    return false;
}

// Holds the tokens and the cursor for one text. One object serves one call of statement or
// criteria, because the cursor is not rewound.
class Parser {
public:
    // m_text is a reference, so the text passed in must outlive the parser.
    explicit Parser(const QString& text) : m_text(text), m_toks(tokenize(text)) { }

    void statement(Statement& st);
    ExprPtr criteria();

private:
    // Valid at all times: the token list has at least its End or Bad token, and next stops at the
    // last one. The list does not change after construction, so a reference from here stays good
    // after next.
    const Token& cur() const { return m_toks[m_i]; }
    const Token& peek(size_t ahead = 1) const
    {
        const size_t j = m_i + ahead;
        return j < m_toks.size() ? m_toks[j] : m_toks.back();
    }
    // Stays on the last token instead of running past it, so a rule that reads too far sees End or
    // Bad again and fails in the normal way.
    void next()
    {
        if (m_i + 1 < m_toks.size())
            ++m_i;
    }
    // Consumes the word only when it matches; otherwise the cursor stays and the caller can try
    // something else.
    bool acceptWord(const char* w)
    {
        if (cur().isWord(w)) {
            next();
            return true;
        }
        return false;
    }
    // Ends the parse with a final Jet error number; the handlers for ExprFailure let it pass
    // unchanged.
    [[noreturn]] void fail(int number, const QString& description) const { throw SyntaxFailure{number, description}; }
    // Says only that the expression is wrong. The number and the fragment depend on the clause,
    // which this rule does not know.
    [[noreturn]] void failExpr() const { throw ExprFailure{}; }

    // A whole expression of a clause; a failure inside it reports 3075 with
    // the expression's text, as Jet does.
    ExprPtr clauseExpr();
    static bool endsExpression(const Token& t);
    QString fragmentFrom(size_t startTok) const;

    ExprPtr orExpr();
    ExprPtr andExpr();
    ExprPtr notExpr();
    ExprPtr compareExpr();
    ExprPtr concatExpr();
    ExprPtr addExpr();
    ExprPtr modExpr();
    ExprPtr intDivExpr();
    ExprPtr mulExpr();
    ExprPtr unaryExpr();
    ExprPtr powExpr();
    ExprPtr primary();
    ExprPtr nameOrCall();
    ExprPtr assignmentTarget();
    ExprPtr makeBinary(const QString& op, ExprPtr a, ExprPtr b);
    void appendOperand(Expr& chain, ExprPtr operand);
    // Sets a finished node's height from its operands and subquery. A chain
    // of operators ("1+1+1...") builds a tree as deep as it is long, and
    // the emitter and the tree's destruction recurse once per level: a text
    // deeper than kMaxHeight is refused as too complex, like deep brackets.
    void seal(Expr& e);
    void noteHeight(int height);

    bool isNameToken(const Token& t) const { return t.type == Tok::Bracket || (t.type == Tok::Word && !isReserved(t)); }
    QString takeName(int number, const QString& description);

    std::unique_ptr<Select> select(bool allowInto);
    void selectCore(Select& s, bool allowInto);
    void selectList(Select& s);
    void fromList(std::vector<std::unique_ptr<FromItem>>& out, int errNumber, const QString& errText);
    std::unique_ptr<FromItem> fromItem(int errNumber, const QString& errText);
    std::unique_ptr<FromItem> fromPrimary(int errNumber, const QString& errText);
    void orderBy(std::vector<OrderItem>& out);
    void parameters(Statement& st);
    void insert(Statement& st);
    void update(Statement& st);
    void remove(Statement& st);
    void endOfStatement();

    // Nesting is bounded so that a hostile text cannot exhaust the stack.
    struct DepthGuard {
        // When the constructor throws, its destructor does not run and m_depth stays raised, which
        // does no harm because the parse is over.
        explicit DepthGuard(Parser& p) : m_p(p)
        {
            if (++m_p.m_depth > kMaxDepth)
                m_p.fail(3360, err::tooComplex());
        }
        ~DepthGuard() { --m_p.m_depth; }
        Parser& m_p;
    };
    // Counts guarded calls, not brackets. One pair of brackets passes through orExpr, notExpr and
    // unaryExpr and costs three, so about 65 nested pairs fit into 200.
    static constexpr int kMaxDepth = 200;
    static constexpr int kMaxHeight = 200;

    // Used to cut error fragments as they were written, with quotes and spacing that the tokens no
    // longer hold.
    const QString& m_text;
    std::vector<Token> m_toks;
    size_t m_i = 0;
    int m_depth = 0;
    // Per select being read: the height of its deepest expression so far.
    std::vector<int> m_selectHeights;
};

// Returns the source text of the expression that starts at startTok, for an error message. It also
// stops at a comma or at a ")" that the expression did not open. Commas and clause words inside
// brackets are passed over, so in "f(a, b) c, d" the fragment is "f(a, b) c".
QString Parser::fragmentFrom(size_t startTok) const
{
    // The expression runs to the next clause word at bracket depth 0.
    int depth = 0;
    size_t j = startTok;
    int endPos = m_toks[startTok].pos;
    for (; j < m_toks.size(); ++j) {
        const Token& t = m_toks[j];
        if (t.type == Tok::End || t.type == Tok::Semicolon)
            break;
        if (t.type == Tok::Bad) {
            // A Bad token is the last one there is; its text belongs in the message, so the end is
            // moved past it.
            endPos = t.end;
            break;
        }
        if (t.type == Tok::LParen)
            ++depth;
        if (t.type == Tok::RParen) {
            if (depth == 0)
                break;
            --depth;
        }
        if (depth == 0 && j > startTok && t.type == Tok::Comma)
            break;
        if (depth == 0 && j > startTok
            && (t.isWord("FROM") || t.isWord("WHERE") || t.isWord("GROUP") || t.isWord("ORDER") || t.isWord("HAVING")
                || t.isWord("UNION") || t.isWord("INTO") || t.isWord("ON") || t.isWord("INNER") || t.isWord("LEFT")
                || t.isWord("RIGHT")))
            break;
        endPos = t.end;
    }
    return m_text.mid(m_toks[startTok].pos, endPos - m_toks[startTok].pos).trimmed();
}

// Tells whether a token may legally follow a finished expression. Bad is not in the list, so an
// unterminated literal after an operand makes clauseExpr fail. A new clause word has to be added
// here, or the expression before it is reported as lacking an operator.
bool Parser::endsExpression(const Token& t)
{
    return t.type == Tok::End || t.type == Tok::Semicolon || t.type == Tok::RParen || t.type == Tok::Comma
           || t.isWord("FROM") || t.isWord("WHERE") || t.isWord("GROUP") || t.isWord("ORDER") || t.isWord("HAVING")
           || t.isWord("UNION") || t.isWord("INTO") || t.isWord("ON") || t.isWord("INNER") || t.isWord("LEFT")
           || t.isWord("RIGHT") || t.isWord("AS") || t.isWord("ASC") || t.isWord("DESC") || t.isWord("SET");
}

ExprPtr Parser::clauseExpr()
{
    // Kept because the cursor has moved on by the time of a failure, while the fragment must start
    // where the expression did.
    const size_t start = m_i;
    try {
        ExprPtr e = orExpr();
        // "a = 1 2": something that cannot follow an expression
        if (!endsExpression(cur()))
            failExpr();
        return e;
    } catch (const ExprFailure&) {
        // For "SELECT a b FROM t" the rule returns after "a", "b" cannot follow it, and the
        // fragment is "a b". In a nested query the inner clause catches the failure first, so the
        // message quotes the innermost expression.
        const QString frag = fragmentFrom(start);
        bool badString = false, badDate = false;
        // Looks for the token that stopped the lexer. Its first character shows whether a string
        // or a date was left open; an unclosed "[" falls through to the general message.
        for (size_t j = start; j < m_toks.size(); ++j) {
            if (m_toks[j].type == Tok::Bad) {
                badString = m_toks[j].text.startsWith(u'"') || m_toks[j].text.startsWith(u'\'');
                badDate = m_toks[j].text.startsWith(u'#');
            }
        }
        if (badString)
            fail(3075, err::syntaxInString(frag));
        if (badDate)
            fail(3075, err::syntaxInDate(frag));
        fail(3075, err::missingOperator(frag));
    }
}

ExprPtr Parser::makeBinary(const QString& op, ExprPtr a, ExprPtr b)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->text = op;
    // The positions are read before the operands are moved into args, which leaves a and b null.
    e->pos = a->pos;
    e->end = b->end;
    e->args.push_back(std::move(a));
    e->args.push_back(std::move(b));
    seal(*e);
    return e;
}

// Chains of one logical operator become one node with many operands, so that
// a long generated condition does not nest deeply.
void Parser::appendOperand(Expr& chain, ExprPtr operand)
{
    // The height is taken from the operand before it is moved. One more operand widens the chain
    // without deepening it, so the height grows only if this operand is the tallest so far.
    chain.end = operand->end;
    chain.height = std::max(chain.height, operand->height + 1);
    chain.args.push_back(std::move(operand));
    if (chain.height > kMaxHeight)
        fail(3360, err::tooComplex());
    noteHeight(chain.height);
}

// Has to run after the operands and the subquery are attached, since it reads their heights. An
// operand added later needs the height raised again, as appendOperand does.
void Parser::seal(Expr& e)
{
    int h = e.select ? e.select->height : 0;
    for (const auto& a : e.args)
        h = std::max(h, a->height);
    e.height = h + 1;
    if (e.height > kMaxHeight)
        fail(3360, err::tooComplex());
    noteHeight(e.height);
}

// Records a height for the innermost select being read. Outside any select, as in criteria or an
// UPDATE value, there is nothing to record and the call does nothing.
void Parser::noteHeight(int height)
{
    if (!m_selectHeights.empty())
        m_selectHeights.back() = std::max(m_selectHeights.back(), height);
}

// Loosest level: OR, XOR, EQV and IMP rank equally here and group from the left, so "a XOR b OR c"
// reads as "(a XOR b) OR c".
ExprPtr Parser::orExpr()
{
    DepthGuard guard(*this);
    ExprPtr e = andExpr();
    while (cur().isWord("OR") || cur().isWord("XOR") || cur().isWord("EQV") || cur().isWord("IMP")) {
        const QString op = cur().text.toUpper();
        next();
        // "a OR b OR c" becomes one node with three operands. A bracketed "(a OR b)" is left whole
        // and becomes the first operand of a new node, so the tree keeps the brackets of the text.
        if (op == u"OR" && e->kind == Expr::Kind::Binary && e->text == u"OR" && !e->parenthesized)
            appendOperand(*e, andExpr());
        else
            e = makeBinary(op, std::move(e), andExpr());
    }
    return e;
}

// Binds tighter than OR: "a OR b AND c" is an OR whose second operand is the AND. Chains are
// flattened as in orExpr.
ExprPtr Parser::andExpr()
{
    ExprPtr e = notExpr();
    while (cur().isWord("AND")) {
        next();
        if (e->kind == Expr::Kind::Binary && e->text == u"AND" && !e->parenthesized)
            appendOperand(*e, notExpr());
        else
            e = makeBinary(QStringLiteral("AND"), std::move(e), notExpr());
    }
    return e;
}

// Ranks below the comparisons, so "NOT a = b" negates the whole comparison. It calls itself for
// "NOT NOT a", hence the depth guard.
ExprPtr Parser::notExpr()
{
    DepthGuard guard(*this);
    if (cur().isWord("NOT")) {
        const int pos = cur().pos;
        next();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Unary;
        e->text = QStringLiteral("NOT");
        e->pos = pos;
        e->args.push_back(notExpr());
        e->end = e->args[0]->end;
        seal(*e);
        return e;
    }
    return compareExpr();
}

// Reads comparisons and the Like, Between, In and Is tests, all of one rank. Each finished test
// becomes the left operand of the next, so "a = b = c" reads as "(a = b) = c". Operands come from
// concatExpr, one level tighter.
ExprPtr Parser::compareExpr()
{
    ExprPtr e = concatExpr();
    for (;;) {
        const Token& t = cur();
        if (t.type == Tok::Op
            && (t.text == u"=" || t.text == u"<>" || t.text == u"<" || t.text == u">" || t.text == u"<="
                || t.text == u">=")) {
            const QString op = t.text;
            next();
            e = makeBinary(op, std::move(e), concatExpr());
            continue;
        }
        bool negated = false;
        // NOT is taken only with LIKE, BETWEEN or IN right behind it; in any other place after an
        // operand it stays unread and the clause rejects it.
        if (t.isWord("NOT") && (peek().isWord("LIKE") || peek().isWord("BETWEEN") || peek().isWord("IN"))) {
            negated = true;
            next();
        }
        if (cur().isWord("LIKE")) {
            next();
            auto like = std::make_unique<Expr>();
            like->kind = Expr::Kind::Like;
            like->negated = negated;
            // The position has to be copied before e is moved into the new node.
            like->pos = e->pos;
            like->args.push_back(std::move(e));
            like->args.push_back(concatExpr());
            like->end = like->args[1]->end;
            seal(*like);
            e = std::move(like);
            continue;
        }
        if (cur().isWord("BETWEEN")) {
            next();
            auto b = std::make_unique<Expr>();
            b->kind = Expr::Kind::Between;
            b->negated = negated;
            b->pos = e->pos;
            b->args.push_back(std::move(e));
            // The bounds are read below the level of AND, so the AND between them is left for the
            // check that follows. In "x BETWEEN 1 AND 5 AND y" the first AND separates the bounds
            // and the second joins y.
            b->args.push_back(concatExpr());
            if (!acceptWord("AND"))
                failExpr();
            b->args.push_back(concatExpr());
            b->end = b->args[2]->end;
            seal(*b);
            e = std::move(b);
            continue;
        }
        if (cur().isWord("IN")) {
            next();
            if (cur().type != Tok::LParen)
                failExpr();
            next();
            auto in = std::make_unique<Expr>();
            in->negated = negated;
            in->pos = e->pos;
            // args[0] is the tested value for both forms. The list form adds its elements from
            // args[1] on; the other form keeps its query in select.
            in->args.push_back(std::move(e));
            if (cur().isWord("SELECT")) {
                in->kind = Expr::Kind::InSelect;
                in->select = select(false);
            } else {
                in->kind = Expr::Kind::InList;
                // At least one element is required: with "IN ()" orExpr meets the ")" and fails.
                in->args.push_back(orExpr());
                while (cur().type == Tok::Comma) {
                    next();
                    in->args.push_back(orExpr());
                }
            }
            if (cur().type != Tok::RParen)
                failExpr();
            in->end = cur().end;
            next();
            // Sealed only now, when the list or the subquery is complete and its height is known.
            seal(*in);
            e = std::move(in);
            continue;
        }
        if (negated)
            failExpr();
        if (cur().isWord("IS")) {
            next();
            auto is = std::make_unique<Expr>();
            is->kind = Expr::Kind::IsNull;
            is->pos = e->pos;
            // After IS only NULL or NOT NULL is accepted, so "x IS 5" is a syntax error.
            is->negated = acceptWord("NOT");
            if (!cur().isWord("NULL"))
                failExpr();
            is->end = cur().end;
            next();
            is->args.push_back(std::move(e));
            seal(*is);
            e = std::move(is);
            continue;
        }
        return e;
    }
}

// "&" binds looser than "+" and "-": "a & b + c" joins a with the sum.
ExprPtr Parser::concatExpr()
{
    ExprPtr e = addExpr();
    while (cur().isOp("&")) {
        next();
        e = makeBinary(QStringLiteral("&"), std::move(e), addExpr());
    }
    return e;
}

// Groups from the left, which matters for "-": "9 - 3 - 2" is "(9 - 3) - 2", or 4.
ExprPtr Parser::addExpr()
{
    ExprPtr e = modExpr();
    while (cur().isOp("+") || cur().isOp("-")) {
        const QString op = cur().text;
        next();
        e = makeBinary(op, std::move(e), modExpr());
    }
    return e;
}

// MOD binds tighter than "+" but looser than "\" and "*": "10 MOD 3 * 2" is "10 MOD 6", or 4.
ExprPtr Parser::modExpr()
{
    ExprPtr e = intDivExpr();
    while (cur().isWord("MOD")) {
        next();
        e = makeBinary(QStringLiteral("MOD"), std::move(e), intDivExpr());
    }
    return e;
}

ExprPtr Parser::intDivExpr()
{
    ExprPtr e = mulExpr();
    while (cur().isOp("\\")) {
        next();
        e = makeBinary(QStringLiteral("\\"), std::move(e), mulExpr());
    }
    return e;
}

// The right operand may carry a sign, as in "a * -b", because it is read by unaryExpr.
ExprPtr Parser::mulExpr()
{
    ExprPtr e = unaryExpr();
    while (cur().isOp("*") || cur().isOp("/")) {
        const QString op = cur().text;
        next();
        e = makeBinary(op, std::move(e), unaryExpr());
    }
    return e;
}

// A sign binds looser than "^": "-2 ^ 2" is "-(2 ^ 2)", or -4. Repeated signs recurse, one guarded
// level each.
ExprPtr Parser::unaryExpr()
{
    DepthGuard guard(*this);
    if (cur().isOp("-") || cur().isOp("+")) {
        const int pos = cur().pos;
        const QString op = cur().text;
        next();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Unary;
        e->text = op;
        e->pos = pos;
        e->args.push_back(unaryExpr());
        e->end = e->args[0]->end;
        seal(*e);
        return e;
    }
    return powExpr();
}

// Groups from the left: "2 ^ 3 ^ 2" is "(2 ^ 3) ^ 2", or 64.
ExprPtr Parser::powExpr()
{
    ExprPtr e = primary();
    while (cur().isOp("^")) {
        next();
        e = makeBinary(QStringLiteral("^"), std::move(e), primary());
    }
    return e;
}

// Reads one operand: a literal, a name, a call, or something in brackets. Literals and names are
// not sealed, having no operands to measure; they keep the height that Expr starts with.
ExprPtr Parser::primary()
{
    const Token& t = cur();
    auto e = std::make_unique<Expr>();
    e->pos = t.pos;
    e->end = t.end;
    switch (t.type) {
    case Tok::Number:
        e->kind = Expr::Kind::Number;
        e->text = t.text;
        next();
        return e;
    case Tok::String:
        e->kind = Expr::Kind::String;
        e->text = t.text;
        next();
        return e;
    case Tok::Date:
        e->kind = Expr::Kind::Date;
        e->text = t.text;
        next();
        return e;
    case Tok::LParen: {
        next();
        if (cur().isWord("SELECT")) {
            e->kind = Expr::Kind::SubSelect;
            e->select = select(false);
        } else {
            // The inner node is returned itself instead of a wrapper. Its range is widened to
            // include the brackets, and parenthesized stops orExpr and andExpr from adding
            // operands to it.
            e = orExpr();
            e->pos = t.pos;
            e->parenthesized = true;
        }
        if (cur().type != Tok::RParen)
            failExpr();
        e->end = cur().end;
        next();
        // Only the subquery node is new here; a bracketed expression was sealed by the rule that
        // built it.
        if (e->kind == Expr::Kind::SubSelect)
            seal(*e);
        return e;
    }
    case Tok::Bracket: return nameOrCall();
    case Tok::Word:
        if (t.isWord("NULL")) {
            e->kind = Expr::Kind::Null;
            next();
            return e;
        }
        if (t.isWord("TRUE") || t.isWord("FALSE")) {
            e->kind = Expr::Kind::Bool;
            e->boolValue = t.isWord("TRUE");
            next();
            return e;
        }
        if (t.isWord("EXISTS")) {
            next();
            // Both tokens are checked before either is consumed, so EXISTS works with a bracketed
            // SELECT and nothing else.
            if (cur().type != Tok::LParen || !peek().isWord("SELECT"))
                failExpr();
            next();
            e->kind = Expr::Kind::Exists;
            e->select = select(false);
            if (cur().type != Tok::RParen)
                failExpr();
            e->end = cur().end;
            next();
            seal(*e);
            return e;
        }
        // Left( and Right( are functions here, join words in FROM.
        if (isReserved(t)
            && !((t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("ASC")) && peek().type == Tok::LParen))
            failExpr();
        return nameOrCall();
    default: failExpr();
    }
}

// Reads a call or a name of one or more parts. Only a bare word can be called: after "[Left]" a
// "(" stays unread and fails in the clause.
ExprPtr Parser::nameOrCall()
{
    auto e = std::make_unique<Expr>();
    const Token first = cur();
    e->pos = first.pos;
    e->end = first.end;
    next();
    if (first.type == Tok::Word && cur().type == Tok::LParen) {
        e->kind = Expr::Kind::Call;
        e->text = first.text;
        next();
        // Directly after the "(" a "*" cannot be a multiplication, so this is the Count(*) form,
        // which has no arguments.
        if (cur().isOp("*")) {
            e->star = true;
            next();
        } else if (cur().type != Tok::RParen) {
            e->args.push_back(orExpr());
            while (cur().type == Tok::Comma) {
                next();
                e->args.push_back(orExpr());
            }
        }
        if (cur().type != Tok::RParen)
            failExpr();
        e->end = cur().end;
        next();
        seal(*e);
        return e;
    }
    e->kind = Expr::Kind::Name;
    e->parts << first.text;
    // "." and "!" are treated alike and the separator is not kept: both "t.c" and "t!c" give the
    // parts t and c.
    while (cur().type == Tok::Dot || cur().type == Tok::Bang) {
        next();
        if (cur().isOp("*")) {
            // "t.*" ends the name here; parts still holds the qualifier t.
            e->kind = Expr::Kind::Star;
            e->end = cur().end;
            next();
            return e;
        }
        // After a separator even a reserved word is a name, so "t.Order" needs no brackets.
        if (cur().type != Tok::Word && cur().type != Tok::Bracket)
            failExpr();
        e->parts << cur().text;
        e->end = cur().end;
        next();
    }
    return e;
}

// The column an UPDATE sets: "X", "[X]" or "Items.X". Read here rather than
// by the expression rules, whose failures only a clause's guard turns into an
// error: anything else ("X(", "Items.(", "Items.*") is a syntax error of the
// statement.
ExprPtr Parser::assignmentTarget()
{
    if (!isNameToken(cur()))
        fail(3144, err::updateStatement());
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Name;
    e->pos = cur().pos;
    e->end = cur().end;
    e->parts << cur().text;
    next();
    while (cur().type == Tok::Dot || cur().type == Tok::Bang) {
        next();
        if (cur().type != Tok::Word && cur().type != Tok::Bracket)
            fail(3144, err::updateStatement());
        e->parts << cur().text;
        e->end = cur().end;
        next();
    }
    return e;
}

// Takes one bare or bracketed name, without its brackets. The caller supplies the error, since the
// same mistake has a different number in each clause.
QString Parser::takeName(int number, const QString& description)
{
    if (!isNameToken(cur()))
        fail(number, description);
    const QString name = cur().text;
    next();
    return name;
}

// Reads a SELECT with its UNION arms, for a whole statement as well as for a subquery. It stops at
// the first token it does not know, so the caller has to check for its ")" or the end of the text.
std::unique_ptr<Select> Parser::select(bool allowInto)
{
    DepthGuard guard(*this);
    auto head = std::make_unique<Select>();
    m_selectHeights.push_back(0);
    selectCore(*head, allowInto);
    Select* last = head.get();
    while (cur().isWord("UNION")) {
        next();
        // The flag sits on the arm before the keyword: in "A UNION ALL B UNION C" it is true on A
        // and false on B. INTO is refused in every arm but the first.
        last->unionAll = acceptWord("ALL");
        last->unionNext = std::make_unique<Select>();
        last = last->unionNext.get();
        selectCore(*last, false);
    }
    // ORDER BY comes after the last arm but sorts the whole union, so it is stored on the head.
    if (cur().isWord("ORDER"))
        orderBy(head->orderBy);
    // One counter has collected the heights of all arms. It must be popped before noteHeight, so
    // that the result counts for the enclosing select and not for this one.
    head->height = m_selectHeights.back() + 1;
    m_selectHeights.pop_back();
    // A subquery in FROM has no expression node of its own to carry it.
    noteHeight(head->height);
    if (head->height > kMaxHeight)
        fail(3360, err::tooComplex());
    return head;
}

// Reads one arm, from SELECT to HAVING. ORDER BY is left to select because it belongs to the union
// as a whole.
void Parser::selectCore(Select& s, bool allowInto)
{
    if (!acceptWord("SELECT"))
        fail(3141, err::selectReserved());
    if (acceptWord("DISTINCTROW"))
        s.distinct = Select::Distinct::DistinctRow;
    else if (acceptWord("DISTINCT"))
        s.distinct = Select::Distinct::Distinct;
    else
        acceptWord("ALL");
    if (cur().isWord("TOP")) {
        next();
        bool ok = false;
        const double n = cur().type == Tok::Number ? cur().text.toDouble(&ok) : 0;
        if (!ok || n < 0)
            fail(3141, err::selectReserved());
        next();
        s.top = n;
        s.topPercent = acceptWord("PERCENT");
        // A row count has to be whole, a percentage need not be: "TOP 2.5" fails, "TOP 2.5
        // PERCENT" passes.
        if (!s.topPercent && n != double(qint64(n)))
            fail(3141, err::selectReserved());
    }
    selectList(s);
    if (cur().isWord("INTO")) {
        if (!allowInto)
            fail(3141, err::selectReserved());
        next();
        s.hasInto = true;
        s.intoTable = takeName(3141, err::selectReserved());
        if (acceptWord("IN")) {
            if (cur().type != Tok::String)
                fail(3141, err::selectReserved());
            s.intoFile = cur().text;
            next();
        }
    }
    // FROM may be left out, as in "SELECT 1".
    if (acceptWord("FROM")) {
        fromList(s.from, 3131, err::fromClause());
        // Catches text left over after the tables here, where it can still be reported as an error
        // of the FROM clause.
        const Token& t = cur();
        if (!(t.type == Tok::End || t.type == Tok::Semicolon || t.type == Tok::RParen || t.isWord("WHERE")
              || t.isWord("GROUP") || t.isWord("ORDER") || t.isWord("HAVING") || t.isWord("UNION")))
            fail(3131, err::fromClause());
    }
    if (acceptWord("WHERE"))
        s.where = clauseExpr();
    if (cur().isWord("GROUP")) {
        next();
        if (!acceptWord("BY"))
            fail(3141, err::selectReserved());
        s.groupBy.push_back(clauseExpr());
        while (cur().type == Tok::Comma) {
            next();
            s.groupBy.push_back(clauseExpr());
        }
    }
    if (acceptWord("HAVING"))
        s.having = clauseExpr();
}

// Reads the output columns. An alias needs AS; after it any word, even a reserved one, a bracketed
// name or a quoted string will do.
void Parser::selectList(Select& s)
{
    for (;;) {
        SelectItem item;
        // A bare "*" is handled first, since primary would take it for an operator without a left
        // operand.
        if (cur().isOp("*")) {
            item.expr = std::make_unique<Expr>();
            item.expr->kind = Expr::Kind::Star;
            item.expr->pos = cur().pos;
            item.expr->end = cur().end;
            next();
        } else {
            // Tested before clauseExpr, which would report an empty list as 3075 instead of 3141.
            if (cur().isWord("FROM") || cur().type == Tok::End || cur().type == Tok::Semicolon)
                fail(3141, err::selectReserved());
            item.expr = clauseExpr();
            if (acceptWord("AS")) {
                if (cur().type != Tok::Word && cur().type != Tok::Bracket && cur().type != Tok::String)
                    fail(3141, err::selectReserved());
                item.alias = cur().text;
                next();
            }
        }
        s.items.push_back(std::move(item));
        if (cur().type != Tok::Comma)
            break;
        next();
    }
    // Anything but a clause word here is a missing operator in the last item.
    const Token& t = cur();
    if (!(t.type == Tok::End || t.type == Tok::Semicolon || t.type == Tok::RParen || t.isWord("FROM")
          || t.isWord("INTO") || t.isWord("WHERE") || t.isWord("GROUP") || t.isWord("ORDER") || t.isWord("HAVING")
          || t.isWord("UNION"))) {
        const auto& lastExpr = s.items.back().expr;
        size_t startTok = 0;
        // The index of the item's first token was not kept, so it is found again by position.
        // "SELECT a AS b c FROM t" then quotes "a AS b c".
        while (startTok < m_toks.size() && m_toks[startTok].pos < lastExpr->pos)
            ++startTok;
        fail(3075, err::missingOperator(fragmentFrom(startTok)));
    }
}

void Parser::fromList(std::vector<std::unique_ptr<FromItem>>& out, int errNumber, const QString& errText)
{
    out.push_back(fromItem(errNumber, errText));
    while (cur().type == Tok::Comma) {
        next();
        out.push_back(fromItem(errNumber, errText));
    }
}

// Reads one table or a chain of joins. Joins group from the left: in "a INNER JOIN b ON x LEFT
// JOIN c ON y" the first join becomes the left side of the second.
std::unique_ptr<FromItem> Parser::fromItem(int errNumber, const QString& errText)
{
    DepthGuard guard(*this);
    auto left = fromPrimary(errNumber, errText);
    for (;;) {
        JoinType type;
        if (cur().isWord("INNER"))
            type = JoinType::Inner;
        else if (cur().isWord("LEFT"))
            type = JoinType::Left;
        else if (cur().isWord("RIGHT"))
            type = JoinType::Right;
        else if (cur().isWord("JOIN"))
            fail(errNumber, errText); // Jet wants the kind of join named
        else
            return left;
        next();
        // OUTER is optional after LEFT and RIGHT; after INNER it is an error, because JOIN has to
        // come next.
        if (type != JoinType::Inner)
            acceptWord("OUTER");
        if (!acceptWord("JOIN"))
            fail(errNumber, errText);
        auto join = std::make_unique<FromItem>();
        join->kind = FromItem::Kind::Join;
        join->join = type;
        // Read before left is moved into the join on the next line.
        join->pos = left->pos;
        join->left = std::move(left);
        // The right side is a single table or something in brackets, so a join nested on the right
        // has to be bracketed.
        join->right = fromPrimary(errNumber, errText);
        if (!acceptWord("ON"))
            fail(3135, err::joinOperation());
        join->on = clauseExpr();
        left = std::move(join);
    }
}

// Reads what can stand on either side of a join: a table, a subquery, or a whole join in brackets.
std::unique_ptr<FromItem> Parser::fromPrimary(int errNumber, const QString& errText)
{
    auto item = std::make_unique<FromItem>();
    item->pos = cur().pos;
    if (cur().type == Tok::LParen) {
        next();
        if (cur().isWord("SELECT")) {
            item->kind = FromItem::Kind::SubSelect;
            item->select = select(false);
            if (cur().type != Tok::RParen)
                fail(errNumber, errText);
            next();
            acceptWord("AS");
            // LEFT and RIGHT count as names elsewhere. Without this test "(SELECT ...) LEFT JOIN
            // t" would take LEFT as the alias and then fail at JOIN.
            if (isNameToken(cur()) && !cur().isWord("LEFT") && !cur().isWord("RIGHT")) {
                item->alias = cur().text;
                next();
            }
            return item;
        }
        // The placeholder is replaced by the inner item, so the brackets leave no node of their
        // own.
        item = fromItem(errNumber, errText);
        if (cur().type != Tok::RParen)
            fail(errNumber, errText);
        next();
        return item;
    }
    item->kind = FromItem::Kind::Table;
    item->name = takeName(errNumber, errText);
    if (acceptWord("AS")) {
        item->alias = takeName(errNumber, errText);
    } else if (isNameToken(cur()) && !cur().isWord("LEFT") && !cur().isWord("RIGHT")) {
        item->alias = cur().text;
        next();
    }
    return item;
}

// The caller has already seen ORDER, so the first token is skipped unchecked.
void Parser::orderBy(std::vector<OrderItem>& out)
{
    next(); // ORDER
    if (!acceptWord("BY"))
        fail(3138, err::orderByClause());
    for (;;) {
        OrderItem item;
        item.expr = clauseExpr();
        if (acceptWord("DESC"))
            item.desc = true;
        else
            acceptWord("ASC");
        out.push_back(std::move(item));
        if (cur().type != Tok::Comma)
            break;
        next();
    }
    const Token& t = cur();
    if (!(t.type == Tok::End || t.type == Tok::Semicolon || t.type == Tok::RParen))
        fail(3138, err::orderByClause());
}

// Reads the declarations in front of a statement, such as "PARAMETERS [Start Day] DateTime, n
// Text(50);". The type is one word and is not checked here; a length in brackets must be a number
// and is then dropped.
void Parser::parameters(Statement& st)
{
    next(); // PARAMETERS
    for (;;) {
        ParamDecl p;
        if (cur().type != Tok::Word && cur().type != Tok::Bracket)
            fail(3132, err::parameterClause());
        p.name = cur().text;
        next();
        if (cur().type != Tok::Word)
            fail(3132, err::parameterClause());
        p.type = cur().text;
        next();
        if (cur().type == Tok::LParen) { // Text(50)
            next();
            if (cur().type != Tok::Number)
                fail(3132, err::parameterClause());
            next();
            if (cur().type != Tok::RParen)
                fail(3132, err::parameterClause());
            next();
        }
        st.params.push_back(p);
        if (cur().type == Tok::Comma) {
            next();
            continue;
        }
        break;
    }
    // This semicolon is required, unlike the one at the end of a statement: it separates the
    // declarations from the statement proper.
    if (cur().type != Tok::Semicolon)
        fail(3132, err::parameterClause());
    next();
}

// Reads the target, an optional column list, and then either a query, bracketed or not, or one row
// of VALUES.
void Parser::insert(Statement& st)
{
    st.kind = Statement::Kind::Insert;
    next(); // INSERT
    if (!acceptWord("INTO"))
        fail(3134, err::insertInto());
    st.table = takeName(3134, err::insertInto());
    if (acceptWord("IN")) {
        if (cur().type != Tok::String)
            fail(3134, err::insertInto());
        // Records that the clause was there, independent of the text in the quotes.
        st.hasExternal = true;
        st.externalFile = cur().text;
        next();
    }
    // A "(" may open the column list or a bracketed query; the token after it decides.
    if (cur().type == Tok::LParen && !peek().isWord("SELECT")) {
        next();
        for (;;) {
            QString col = takeName(3134, err::insertInto());
            // "t.col" names the target's column
            while (cur().type == Tok::Dot) {
                next();
                // Each further part replaces the one before, so "t.col" is stored as "col".
                col = takeName(3134, err::insertInto());
            }
            st.columns << col;
            if (cur().type == Tok::Comma) {
                next();
                continue;
            }
            break;
        }
        if (cur().type != Tok::RParen)
            fail(3134, err::insertInto());
        next();
    }
    if (cur().isWord("SELECT")) {
        st.select = select(false);
        return;
    }
    if (cur().type == Tok::LParen && peek().isWord("SELECT")) {
        next();
        st.select = select(false);
        if (cur().type != Tok::RParen)
            fail(3134, err::insertInto());
        next();
        return;
    }
    if (!acceptWord("VALUES") || cur().type != Tok::LParen)
        fail(3134, err::insertInto());
    next();
    st.values.push_back(clauseExpr());
    while (cur().type == Tok::Comma) {
        next();
        st.values.push_back(clauseExpr());
    }
    if (cur().type != Tok::RParen)
        fail(3134, err::insertInto());
    next();
    // Checked only when columns are listed. Without a list the number needed depends on the table,
    // which the parser does not know.
    if (!st.columns.isEmpty() && st.columns.size() != qsizetype(st.values.size()))
        fail(3346, err::valuesCount());
}

// Takes one FROM item, so the target may be a join but not a comma list: "UPDATE a, b SET" fails
// where SET is expected.
void Parser::update(Statement& st)
{
    st.kind = Statement::Kind::Update;
    next(); // UPDATE
    st.from.push_back(fromItem(3144, err::updateStatement()));
    if (!acceptWord("SET"))
        fail(3144, err::updateStatement());
    for (;;) {
        Assignment a;
        a.target = assignmentTarget();
        // The target was read without the expression rules, which would have taken "a = 1" as one
        // comparison. A later "=" is one: "SET a = b = c" assigns the result of "b = c".
        if (!cur().isOp("="))
            fail(3144, err::updateStatement());
        next();
        a.value = clauseExpr();
        st.sets.push_back(std::move(a));
        if (cur().type != Tok::Comma)
            break;
        next();
    }
    if (acceptWord("WHERE"))
        st.where = clauseExpr();
}

// Accepts "DELETE FROM t", "DELETE * FROM t", "DELETE t FROM ..." and "DELETE t.* FROM ...". Only
// the last two set deleteTarget.
void Parser::remove(Statement& st)
{
    st.kind = Statement::Kind::Delete;
    next(); // DELETE
    if (cur().isOp("*")) {
        next();
    } else if (isNameToken(cur()) && !cur().isWord("FROM")) {
        // DELETE t.* FROM ... or DELETE t FROM ...
        st.deleteTarget = cur().text;
        next();
        if (cur().type == Tok::Dot) {
            next();
            if (!cur().isOp("*"))
                fail(3128, err::deleteTable());
            next();
        }
    }
    if (!acceptWord("FROM"))
        fail(3128, err::deleteTable());
    fromList(st.from, 3131, err::fromClause());
    if (acceptWord("WHERE"))
        st.where = clauseExpr();
}

// Allows one closing semicolon; a second one or any other text after it is 3142.
void Parser::endOfStatement()
{
    if (cur().type == Tok::Semicolon)
        next();
    if (cur().type != Tok::End)
        fail(3142, err::charactersAfterEnd());
}

// Reads one complete statement: optional parameter declarations, then the rule chosen by the first
// word, then the end of the text. st is filled while reading, so it is incomplete if a rule
// throws.
void Parser::statement(Statement& st)
{
    if (cur().isWord("PARAMETERS"))
        parameters(st);
    if (cur().isWord("SELECT")) {
        st.kind = Statement::Kind::Select;
        st.select = select(true);
        // select accepts a ")" as its end for the sake of subqueries. At the top level no bracket
        // is open, so it is an error of the statement.
        if (cur().type == Tok::RParen)
            fail(3141, err::selectReserved());
    } else if (cur().isWord("INSERT")) {
        insert(st);
    } else if (cur().isWord("UPDATE")) {
        update(st);
    } else if (cur().isWord("DELETE")) {
        remove(st);
    } else {
        fail(3129, err::invalidStatement());
    }
    // A bad token left over (an unterminated string) is a syntax error in its clause.
    if (cur().type == Tok::Bad)
        fail(3075, err::syntaxInString(cur().text));
    endOfStatement();
}

// Reads a lone expression that must reach the end of the text; even a closing semicolon is
// refused. Only plain expression failures become 3077, while a text that is too complex or a
// faulty clause in a subquery keeps its own number.
ExprPtr Parser::criteria()
{
    try {
        ExprPtr e = orExpr();
        if (cur().type != Tok::End)
            failExpr();
        return e;
    } catch (const ExprFailure&) {
        fail(3077, err::missingOperatorInExpression());
    }
}

} // namespace

// Leaves err alone on success. On failure out may be partly filled and should be dropped.
bool parseStatement(const QString& text, Statement& out, TranslateError& err)
{
    try {
        Parser p(text);
        p.statement(out);
        return true;
    } catch (const SyntaxFailure& f) {
        err.number = f.number;
        err.description = f.description;
        return false;
    } catch (const ExprFailure&) {
        // Every clause guards its expressions; should a rule ever fail
        // outside one, the text is still only a syntax error.
        err.number = 3075;
        err.description = err::missingOperator(text.trimmed());
        return false;
    }
}

// out is assigned only on success. ExprFailure needs no handler here, since criteria has already
// converted it.
bool parseCriteria(const QString& text, ExprPtr& out, TranslateError& err)
{
    try {
        Parser p(text);
        out = p.criteria();
        return true;
    } catch (const SyntaxFailure& f) {
        err.number = f.number;
        err.description = f.description;
        return false;
    }
}

} // namespace jetsql

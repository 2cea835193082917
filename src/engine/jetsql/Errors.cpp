/*
 * Builds the message texts that go with the translator's errors. The functions keep no state and
 * can be called in any order; they only produce text and leave it to the caller to decide when an
 * error applies. Those with a parameter put it in place of %1 through a single arg() call, and the
 * rest return a fixed sentence.
 */
#include "engine/jetsql/Errors.h"

namespace jetsql::err {

// Because arg() runs just once, a "%1" or "%2" inside the quoted expression itself is copied
// through and not filled in.
QString missingOperator(const QString& e)
{
    return QStringLiteral("Syntax error (missing operator) in query expression '%1'.").arg(e);
}
QString syntaxInString(const QString& e)
{
    return QStringLiteral("Syntax error in string in query expression '%1'.").arg(e);
}
QString syntaxInDate(const QString& e)
{
    return QStringLiteral("Syntax error in date in query expression '%1'.").arg(e);
}
// The variant without the expression text; a caller that has the text at hand gets the quoted form
// from missingOperator().
QString missingOperatorInExpression()
{
    return QStringLiteral("Syntax error (missing operator) in expression.");
}
QString undefinedFunction(const QString& name)
{
    return QStringLiteral("Undefined function '%1' in expression.").arg(name);
}
QString ambiguousField(const QString& name)
{
    // The adjacent literals are joined into one before arg() runs, so the space between the two
    // halves has to stay inside the quotes.
    return QStringLiteral("The specified field '%1' could refer to more than one table listed in the "
                          "FROM clause of your SQL statement.")
        .arg(name);
}
QString inputTable(const QString& name)
{
    // The two spaces after the period are part of the message and matter to code that compares it
    // literally.
    return QStringLiteral("The database engine cannot find the input table or query '%1'.  Make sure "
                          "it exists and that its name is spelled correctly.")
        .arg(name);
}
QString fromClause()
{
    return QStringLiteral("Syntax error in FROM clause.");
}
QString parameterClause()
{
    return QStringLiteral("Syntax error in PARAMETER clause.");
}
QString insertInto()
{
    return QStringLiteral("Syntax error in INSERT INTO statement.");
}
QString joinOperation()
{
    return QStringLiteral("Syntax error in JOIN operation.");
}
QString orderByClause()
{
    return QStringLiteral("Syntax error in ORDER BY clause.");
}
QString selectReserved()
{
    return QStringLiteral("The SELECT statement includes a reserved word or an argument name that is "
                          "misspelled or missing, or the punctuation is incorrect.");
}
QString charactersAfterEnd()
{
    return QStringLiteral("Characters found after end of SQL statement.");
}
QString updateStatement()
{
    return QStringLiteral("Syntax error in UPDATE statement.");
}
QString deleteTable()
{
    return QStringLiteral("Specify the table containing the records you want to delete.");
}
QString invalidStatement()
{
    return QStringLiteral("Invalid SQL statement; expected 'DELETE', 'INSERT', 'PROCEDURE', 'SELECT', or "
                          "'UPDATE'.");
}
QString valuesCount()
{
    return QStringLiteral("Number of query values and destination fields are not the same.");
}
QString circularReference(const QString& name)
{
    return QStringLiteral("Circular reference caused by '%1'.").arg(name);
}
QString wrongArgumentCount(const QString& name)
{
    return QStringLiteral("Wrong number of arguments used with function in query expression '%1'.").arg(name);
}
QString unknownDestinationField(const QString& name)
{
    return QStringLiteral("The INSERT INTO statement contains the following unknown field name: '%1'.  "
                          "Make sure you have typed the name correctly, and try the operation again.")
        .arg(name);
}

QString tooComplex()
{
    return QStringLiteral("Query is too complex.");
}

} // namespace jetsql::err

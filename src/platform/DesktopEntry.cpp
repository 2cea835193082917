/*
 * Turns a program and its arguments into the value of an Exec key in two passes. quoteExecArgument
 * makes each argument one word of the command line, execValue joins the words with blanks, and
 * escapeValue then escapes the whole line as a key-file string. The order matters because a reader
 * undoes the two in reverse: first the string escapes, then the quotes.
 */
#include "platform/DesktopEntry.h"

namespace ov::desktopentry {

QString escapeValue(const QString& value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        switch (c.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case ' ':
            // Readers strip blanks after "="; keep a leading one.
            out += i == 0 ? QStringLiteral("\\s") : QStringLiteral(" ");
            break;
        default: out += c; break;
        }
    }
    return out;
}

QString quoteExecArgument(const QString& argument)
{
    static const QString reserved = QStringLiteral(" \t\n\r\"'\\><~|&;$*?#()`");
    // An empty argument is quoted too, otherwise it would vanish between two blanks.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (reserved.contains(c)) {
            needsQuotes = true;
            break;
        }
    }

    QString out;
    if (needsQuotes)
        out += QLatin1Char('"');
    for (const QChar c : argument) {
        if (needsQuotes
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\')))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    if (needsQuotes)
        out += QLatin1Char('"');
    return out;
}

QString execValue(const QStringList& argv)
{
    QStringList quoted;
    quoted.reserve(argv.size());
    for (const QString& arg : argv)
        quoted << quoteExecArgument(arg);
    // Backslashes from the quoting are doubled here: a$b is first quoted as "a\$b" and ends up as
    // "a\\$b".
    return escapeValue(quoted.join(QLatin1Char(' ')));
}

} // namespace ov::desktopentry

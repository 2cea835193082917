/*
 * Lays out a query text in one pass from left to right, copying it piece by piece and changing
 * only runs of blanks. Quoted pieces and whole words are copied in one go, so a clause keyword is
 * looked for only just after blanks. "SELECT a  FROM t;" becomes "SELECT a", "FROM t;" and a final
 * line break.
 */
#include "engine/detail/StoredSql.h"

#include <QStringList>

namespace dao::detail {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// The clause keyword starting at i (at nesting depth 0), or 0.
int clauseAt(const QString& s, int i)
{
    static const QStringList single = {QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("HAVING"),
                                       QStringLiteral("SELECT"), QStringLiteral("UNION")};
    static const QStringList paired = {QStringLiteral("GROUP"), QStringLiteral("ORDER")};
    auto wordAt = [&](int at, const QString& w) {
        // Only the end of the word is checked; the caller must pass a position where a word
        // starts.
        return s.mid(at, w.size()).compare(w, Qt::CaseInsensitive) == 0
               && (at + w.size() >= s.size() || !isWordChar(s.at(at + w.size())));
    };
    for (const QString& w : single)
        if (wordAt(i, w))
            return int(w.size());
    // GROUP and ORDER count only when BY follows, after any number of blanks, so a field called
    // Order does not start a line.
    for (const QString& w : paired) {
        if (!wordAt(i, w))
            continue;
        int j = i + int(w.size());
        while (j < s.size() && s.at(j).isSpace())
            ++j;
        if (wordAt(j, QStringLiteral("BY")))
            return int(w.size());
    }
    return 0;
}

} // namespace

QString formatStoredSql(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    int depth = 0;
    bool firstWordSeen = false;
    int i = 0;
    const int n = int(text.size());
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[') || c == QLatin1Char('#')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            int j = i + 1;
            while (j < n && text.at(j) != close)
                ++j;
            // An unclosed quote runs to the end of the text: mid() stops there and the loop ends.
            // A doubled quote, as in 'it''s', is read as two adjacent literals and copied
            // unchanged.
            out += text.mid(i, j + 1 - i);
            i = j + 1;
            firstWordSeen = true;
            continue;
        }
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            depth = std::max(0, depth - 1);
        if (c.isSpace()) {
            int j = i;
            while (j < n && text.at(j).isSpace())
                ++j;
            const bool atEnd = j >= n;
            const bool afterSemicolon = !out.isEmpty() && out.back() == QLatin1Char(';');
            // Blanks inside brackets stay as written, which keeps a subquery on its line, and so
            // do blanks before the first word. Trailing blanks are dropped, or become the line
            // break after a semicolon.
            if (depth == 0 && firstWordSeen && (afterSemicolon || (!atEnd && clauseAt(text, j) > 0))) {
                out += QLatin1String("\r\n");
            } else if (!atEnd) {
                out += text.mid(i, j - i);
            }
            i = j;
            continue;
        }
        if (isWordChar(c)) {
            int j = i;
            while (j < n && isWordChar(text.at(j)))
                ++j;
            out += text.mid(i, j - i);
            i = j;
            firstWordSeen = true;
            continue;
        }
        out += c;
        ++i;
        firstWordSeen = true;
    }
    // Reached only when nothing followed the semicolon; after trailing blanks the text already
    // ends in a line break, so none is added twice.
    if (!out.isEmpty() && out.back() == QLatin1Char(';'))
        out += QLatin1String("\r\n");
    return out;
}

} // namespace dao::detail

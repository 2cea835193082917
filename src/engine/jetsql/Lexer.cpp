/*
 * Cuts Jet SQL text into tokens in one left-to-right pass, choosing the kind of token from its
 * first character. White space, line breaks included, only separates tokens. Keywords get no kind
 * of their own: they come out as Word and the parser tells them apart. The scan ends with End, or
 * early with Bad, so the list is never empty and its last token marks where reading stopped.
 */
#include "engine/jetsql/Lexer.h"

namespace jetsql {

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

// A "$" may follow but not start a word, so "Left$" comes out as one Word.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// ASCII digits only; QChar's own digit test would also accept the digits of other scripts.
bool isDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

} // namespace

// Token offsets refer to s and take in the quotes, brackets or "#" signs that the text of a closed
// token leaves out. The parser cuts its error fragments from the statement by these offsets.
std::vector<Token> tokenize(const QString& s)
{
    std::vector<Token> out;
    const int n = int(s.size());
    int i = 0;
    auto push = [&](Tok t, int start, int end, QString text) { out.push_back(Token{t, std::move(text), start, end}); };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        const int start = i;
        if (isWordStart(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            push(Tok::Word, start, i, s.mid(start, i - start));
        } else if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            // For ".5" this loop reads nothing, and the branch below takes the point and the
            // digits.
            while (i < n && isDigit(s[i]))
                ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && isDigit(s[i]))
                    ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                // i moves only once a digit is found, so "1.5e-3" is one Number, while "2e" gives
                // Number "2" and Word "e".
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-'))
                    ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i]))
                        ++i;
                }
            }
            push(Tok::Number, start, i, s.mid(start, i - start));
        } else if (c == u'"' || c == u'\'') {
            QString value;
            ++i;
            bool closed = false;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) { // a doubled quote stands for one
                        value += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += s[i++];
            }
            if (!closed) {
                // The text keeps its opening quote, by which clauseExpr tells a broken string from
                // a broken date.
                push(Tok::Bad, start, n, s.mid(start));
                return out;
            }
            push(Tok::String, start, i, value);
        } else if (c == u'[') {
            // The first "]" ends the name; there is no escape for it.
            const int close = int(s.indexOf(u']', i + 1));
            if (close < 0) {
                push(Tok::Bad, start, n, s.mid(start));
                return out;
            }
            push(Tok::Bracket, start, close + 1, s.mid(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == u'#') {
            const int close = int(s.indexOf(u'#', i + 1));
            if (close < 0) {
                push(Tok::Bad, start, n, s.mid(start));
                return out;
            }
            // Whether the text is a real date is not checked here.
            push(Tok::Date, start, close + 1, s.mid(i + 1, close - i - 1));
            i = close + 1;
        } else if (c == u'<' || c == u'>') {
            // Two signs join only when they touch: "> =" gives two Op tokens.
            ++i;
            if (i < n && (s[i] == u'=' || (c == u'<' && s[i] == u'>')))
                ++i;
            push(Tok::Op, start, i, s.mid(start, i - start));
        } else if (c == u'=' || c == u'+' || c == u'-' || c == u'*' || c == u'/' || c == u'\\' || c == u'^'
                   || c == u'&') {
            ++i;
            push(Tok::Op, start, i, QString(c));
        } else if (c == u'(') {
            push(Tok::LParen, start, ++i, QStringLiteral("("));
        } else if (c == u')') {
            push(Tok::RParen, start, ++i, QStringLiteral(")"));
        } else if (c == u',') {
            push(Tok::Comma, start, ++i, QStringLiteral(","));
        } else if (c == u';') {
            push(Tok::Semicolon, start, ++i, QStringLiteral(";"));
        } else if (c == u'.') {
            push(Tok::Dot, start, ++i, QStringLiteral("."));
        } else if (c == u'!') {
            push(Tok::Bang, start, ++i, QStringLiteral("!"));
        } else {
            push(Tok::Bad, start, i + 1, QString(c));
            return out;
        }
    }
    out.push_back(Token{Tok::End, QString(), n, n});
    return out;
}

} // namespace jetsql

#pragma once
// Tokens of the Jet SQL dialect.

#include <QString>
#include <vector>

namespace jetsql {

enum class Tok {
    End,
    Word, // bare identifier or keyword
    Bracket, // [bracketed name]
    String, // "double" or 'single' quoted, quotes undone
    Date, // #date#, text between the signs
    Number,
    Op, // = <> < > <= >= + - * / \ ^ &
    LParen,
    RParen,
    Comma,
    Semicolon,
    Dot,
    Bang,
    Bad // a character or literal that cannot start a token
};

struct Token {
    Tok type = Tok::End;
    QString text; // for Word the text as written; for String the value
    int pos = 0; // offset into the statement text
    int end = 0; // offset just after the token

    bool isWord(const char* keyword) const
    {
        return type == Tok::Word && text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isOp(const char* op) const { return type == Tok::Op && text == QLatin1String(op); }
};

// Splits a statement into tokens; the last token is End (or Bad, which stops
// the scan: an unterminated string, bracket or date).
std::vector<Token> tokenize(const QString& text);

} // namespace jetsql

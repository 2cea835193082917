#pragma once
// Jet's Like patterns, compiled once per pattern text.

#include <QString>
#include <vector>

namespace jetsql {

class LikePattern {
public:
    // False when the pattern is malformed (an unclosed "[").
    bool compile(const QString& pattern);
    bool matches(const QString& value) const
    {
        return matches(reinterpret_cast<const char16_t*>(value.constData()), value.size());
    }
    // UTF-16 text as SQLite hands it over, without building a QString.
    bool matches(const char16_t* value, qsizetype n) const;
    // ASCII text (each byte one UTF-16 unit), as SQLite stores it, unconverted.
    bool matchesAscii(const unsigned char* value, qsizetype n) const;

private:
    struct Range {
        char32_t lo, hi;
    };
    struct Item {
        enum class Kind { Any, One, Digit, Char, Set } kind = Kind::Char;
        char32_t ch = 0; // Char: folded
        bool negated = false; // Set
        std::vector<Range> ranges;
    };
    bool itemMatches(const Item& it, char32_t c) const;
    template <typename Unit>
    bool matchUnits(const Unit* v, qsizetype n) const;
    std::vector<Item> m_items;
    // "*text*" with plain characters only: a search for the folded text.
    bool m_infix = false;
    std::vector<char32_t> m_needle;
};

} // namespace jetsql

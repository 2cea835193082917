/*
 * Compiles a Jet Like pattern into a list of items and matches text against it, one UTF-16 unit at
 * a time. compile has to succeed before a match means anything; it resets all state, so one object
 * can take another pattern later. Plain pattern characters are folded when compiled and the
 * value's units while matching, so case is ignored without a folded copy of the value. A pattern
 * of the form "*text*" also leaves a needle, which matchesAscii searches for directly.
 */
#include "engine/jetsql/Like.h"

#include "engine/jetsql/JetSql.h"

namespace jetsql {

namespace {

char32_t fold(char32_t c)
{
    if (c < 128)
        return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    return QChar::toCaseFolded(c);
}

// Patterns and values are compared unit by unit in UTF-16: a character
// outside the basic plane is two units on both sides.
std::vector<char32_t> codePoints(const QString& s)
{
    std::vector<char32_t> out;
    out.reserve(size_t(s.size()));
    for (const QChar c : s)
        out.push_back(c.unicode());
    return out;
}

} // namespace

// False also for a reversed range such as "[z-a]". The items read up to the failure stay in place,
// so the object must not be used for matching after that.
bool LikePattern::compile(const QString& pattern)
{
    m_items.clear();
    m_infix = false;
    m_needle.clear();
    const std::vector<char32_t> p = codePoints(pattern);
    for (size_t i = 0; i < p.size(); ++i) {
        const char32_t c = p[i];
        Item it;
        it.kind = Item::Kind::Char;
        if (c == U'*') {
            if (!m_items.empty() && m_items.back().kind == Item::Kind::Any)
                continue; // "**" is one star: keeps matching linear
            it.kind = Item::Kind::Any;
        } else if (c == U'?') {
            it.kind = Item::Kind::One;
        } else if (c == U'#') {
            it.kind = Item::Kind::Digit;
        } else if (c == U'[') {
            size_t j = i + 1;
            it.kind = Item::Kind::Set;
            if (j < p.size() && p[j] == U'!') {
                it.negated = true;
                ++j;
            }
            bool closed = false;
            bool firstInSet = true;
            for (; j < p.size(); ++j) {
                if (p[j] == U']' && !firstInSet) {
                    closed = true;
                    break;
                }
                if (p[j] == U']' && firstInSet) {
                    // "[]" matches nothing (the empty list); Jet reads it as a zero-length set
                    closed = true;
                    break;
                }
                firstInSet = false;
                char32_t lo = p[j];
                char32_t hi = lo;
                // A "-" makes a range only between two members: "[a-]" holds "a" and "-"
                // themselves.
                if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
                    hi = p[j + 2];
                    j += 2;
                    if (hi < lo)
                        return false;
                }
                it.ranges.push_back(Range{lo, hi});
            }
            if (!closed)
                return false;
            i = j;
            // "[!]" has no ranges either but is kept: the negated empty set accepts any one unit.
            if (it.ranges.empty() && !it.negated)
                continue; // "[]" stands for nothing at all
        } else {
            it.ch = fold(c);
        }
        m_items.push_back(std::move(it));
    }
    // The common "*text*" (fast find) needs no backtracking.
    m_infix = m_items.size() >= 3 && m_items.front().kind == Item::Kind::Any && m_items.back().kind == Item::Kind::Any;
    m_needle.clear();
    // Any item but a plain character sends the pattern back to the general matcher: "*tax*" gives
    // the needle "tax", "*t?x*" clears m_infix.
    for (size_t i = 1; m_infix && i + 1 < m_items.size(); ++i) {
        if (m_items[i].kind != Item::Kind::Char)
            m_infix = false;
        else
            m_needle.push_back(m_items[i].ch);
    }
    return true;
}

bool LikePattern::itemMatches(const Item& it, char32_t c) const
{
    switch (it.kind) {
    case Item::Kind::Any:
    case Item::Kind::One: return true;
    case Item::Kind::Digit: return c >= U'0' && c <= U'9';
    case Item::Kind::Char: return fold(c) == it.ch;
    case Item::Kind::Set: {
        const char32_t f = fold(c);
        // Range bounds are stored as written, so the unit is tried as it is, folded and in upper
        // case: "b" falls in "[A-C]" as "B". Negation comes after all three, so "[!A-C]" refuses
        // "b".
        const char32_t u = c < 128 ? ((c >= U'a' && c <= U'z') ? c - 32 : c) : QChar::toUpper(c);
        bool in = false;
        for (const Range& r : it.ranges) {
            if ((c >= r.lo && c <= r.hi) || (f >= r.lo && f <= r.hi) || (u >= r.lo && u <= r.hi)) {
                in = true;
                break;
            }
        }
        return in != it.negated;
    }
    }
    return false;
}

bool LikePattern::matches(const char16_t* v, qsizetype n) const
{
    return matchUnits(v, n);
}

bool LikePattern::matchesAscii(const unsigned char* v, qsizetype n) const
{
    if (!m_infix)
        return matchUnits(v, n);
    const size_t size = size_t(n);
    const size_t m = m_needle.size();
    // Written as a sum because size - m would wrap around for a value shorter than the needle.
    for (size_t start = 0; start + m <= size; ++start) {
        size_t j = 0;
        while (j < m && fold(v[start + j]) == m_needle[j])
            ++j;
        if (j == m)
            return true;
    }
    return false;
}

template <typename Unit>
bool LikePattern::matchUnits(const Unit* v, qsizetype n) const
{
    // Greedy match with one resume point for the last star: O(n*m), no
    // exponential backtracking whatever the pattern.
    const size_t size = size_t(n);
    size_t vi = 0, pi = 0;
    // starP is the item index of the last star (SIZE_MAX before the first), starV the value
    // position where the text after that star is being tried.
    size_t starP = SIZE_MAX, starV = 0;
    while (vi < size) {
        if (pi < m_items.size() && m_items[pi].kind == Item::Kind::Any) {
            starP = pi++;
            starV = vi;
            continue;
        }
        if (pi < m_items.size() && itemMatches(m_items[pi], char32_t(v[vi]))) {
            ++pi;
            ++vi;
            continue;
        }
        if (starP == SIZE_MAX)
            return false;
        // Lets the last star swallow one more unit and retries. "*ab" on "aab": "a" matches at 0,
        // "b" fails at 1, so the retry starts at 1 and matches "ab".
        pi = starP + 1;
        vi = ++starV;
    }
    // The value is used up, so only stars, which can match nothing, may remain: "a*" matches "a".
    while (pi < m_items.size() && m_items[pi].kind == Item::Kind::Any)
        ++pi;
    return pi == m_items.size();
}

// A malformed pattern gives false, just like a value that does not match.
bool jetLike(const QString& value, const QString& pattern)
{
    LikePattern p;
    return p.compile(pattern) && p.matches(value);
}

} // namespace jetsql

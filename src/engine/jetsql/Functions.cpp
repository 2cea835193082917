// The collation and the jet_* SQL functions that translated statements call.

#include "engine/jetsql/JetSql.h"
#include "engine/jetsql/Like.h"
#include "engine/jetsql/Value.h"

#include "base/DateText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include "engine/jetsql/SqliteApi.h"

namespace jetsql {

namespace {

using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);

// The -1 tells SQLite to measure the message up to its terminating nul; SQLite keeps its own copy.
// Callers return straight after this, so the error stays the outcome of the call.
void fail(sqlite3_context* ctx, const char* what)
{
    sqlite3_result_error(ctx, what, -1);
}

// Looks only at the storage class, so arguments are tested for NULL before any of them is
// converted to a JetValue.
bool anyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    }
    return false;
}

// Whole results go back as INTEGER, others as REAL: 3.0 becomes 3, while 2.5 and 1e16 stay
// doubles. Below 9.0e15 a double holds every whole number exactly, so the cast loses nothing.
// Infinities and NaN fail the isfinite test and take the double branch, where SQLite turns a NaN
// into NULL.
void resultNumber(sqlite3_context* ctx, double d)
{
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(d));
    else
        sqlite3_result_double(ctx, d);
}

void resultText(sqlite3_context* ctx, const QString& s)
{
    setResult(ctx, JetValue::text(s));
}

// Every computed date leaves through here, so an arithmetic step that ends in an invalid QDateTime
// becomes an "Overflow" error instead of a stored text.
void resultDate(sqlite3_context* ctx, const QDateTime& dt)
{
    if (!dt.isValid())
        return fail(ctx, "Overflow");
    resultText(ctx, ov::formatStoredDateTime(dt));
}

// Dates live in the database as text, so only a Text value can be one; a number is not taken for a
// day number here. Add, subtract, CStr and CDbl use this to tell dates from other texts.
std::optional<QDateTime> storedDate(const JetValue& v)
{
    if (v.type != JetValue::Type::Text)
        return std::nullopt;
    return ov::parseStoredDateTime(v.s);
}

// --- the collation --------------------------------------------------------

int compareJetText(void*, int n1, const void* p1, int n2, const void* p2)
{
    // The lengths are byte counts and the buffers need not end in a nul, so each read below stays
    // under n1 and n2.
    const auto* a = static_cast<const unsigned char*>(p1);
    const auto* b = static_cast<const unsigned char*>(p2);
    // One pass over the common start while both sides are ASCII: a difference
    // found there decides the order exactly as the general case below would,
    // since every earlier character folded alike (characters fold one to
    // one). Sorting calls this for every pair it compares, so the usual case
    // builds no strings.
    const int n = n1 < n2 ? n1 : n2;
    // Shared by both loops: the byte loop picks up where the block loop stopped.
    int i = 0;
    // Equal ASCII runs eight bytes at a time.
    constexpr quint64 kHighBits = 0x8080808080808080ULL;
    // Leaves at the first block that differs or holds a non-ASCII byte, without judging it; the
    // byte loop rereads that block. For "abcdefghX" and "abcdefghY" one block is skipped, then x
    // against y at index 8 gives -1.
    for (; i + 8 <= n; i += 8) {
        quint64 wa = 0, wb = 0;
        // memcpy instead of a pointer cast, because the text may start at an unaligned address.
        std::memcpy(&wa, a + i, 8);
        std::memcpy(&wb, b + i, 8);
        if (wa != wb || ((wa | wb) & kHighBits) != 0)
            break;
    }
    for (; i < n; ++i) {
        int ca = a[i], cb = b[i];
        // Leaving with i < n skips the length test below and hands both whole texts to the Unicode
        // comparison.
        if ((ca | cb) >= 0x80)
            break;
        if (ca == cb)
            continue;
        // Folding goes to lower case, which matters for the characters between Z and a: "_" (95)
        // sorts before "b" (98), though it would sort after "B" (66). It has to agree with the
        // QString comparison below, or the order would stop being consistent between ASCII and
        // other texts.
        if (ca >= 'A' && ca <= 'Z')
            ca += 32;
        if (cb >= 'A' && cb <= 'Z')
            cb += 32;
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    // Equal so far: the shorter text comes first, whatever the longer one's
    // remaining characters are.
    if (i == n)
        return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
    // Decodes from the start rather than from i, since i counts bytes and the simple whole-text
    // comparison needs no resume point.
    const QString sa = QString::fromUtf8(reinterpret_cast<const char*>(a), n1);
    const QString sb = QString::fromUtf8(reinterpret_cast<const char*>(b), n2);
    const int c = QString::compare(sa, sb, Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// --- operators ------------------------------------------------------------

bool isAscii(const unsigned char* p, int n)
{
    // An empty run counts as ASCII, and p is not read then.
    for (int i = 0; i < n; ++i) {
        if (p[i] >= 0x80)
            return false;
    }
    return true;
}

// A text result made of `pad` spaces and two byte runs. Short results are
// built on the stack and copied by SQLite into the result's own buffer, which
// it keeps from row to row; only long ones are allocated.
void resultPieces(sqlite3_context* ctx, int pad, const char* a, int na, const char* b, int nb)
{
    // Summed in 64 bits, as three int lengths together can exceed an int.
    const qint64 total = qint64(pad) + na + nb;
    char local[256];
    char* out = local;
    if (total > qint64(sizeof local)) {
        // One byte more than the text for the terminating nul written below.
        out = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(total) + 1));
        if (!out)
            return sqlite3_result_error_nomem(ctx);
    }
    std::memset(out, ' ', size_t(pad));
    // The length tests let a caller pass a null pointer with length 0, as formatPadded does for
    // its second piece.
    if (na > 0)
        std::memcpy(out + pad, a, size_t(na));
    if (nb > 0)
        std::memcpy(out + pad + na, b, size_t(nb));
    // SQLITE_TRANSIENT makes SQLite copy at once; the local buffer is gone when this function
    // returns.
    if (out == local)
        return sqlite3_result_text(ctx, out, int(total), SQLITE_TRANSIENT);
    out[total] = '\0';
    // Ownership of the buffer passes to SQLite, which releases it with sqlite3_free, so it must
    // come from sqlite3_malloc64 and not be freed here.
    sqlite3_result_text64(ctx, out, sqlite3_uint64(total), sqlite3_free, SQLITE_UTF8);
}

// Two ASCII texts joined as bytes: the same result as the QString path, which
// sorts of tens of thousands of rows call for every row.
bool addAsciiTexts(sqlite3_context* ctx, sqlite3_value* a, sqlite3_value* b)
{
    // Returning false means no result has been set, so jetAdd can carry on with the general path.
    // Numbers are left out here because adding them is arithmetic, not joining.
    if (sqlite3_value_type(a) != SQLITE_TEXT || sqlite3_value_type(b) != SQLITE_TEXT)
        return false;
    // The text is fetched before its byte count, the order SQLite asks for: fetching may convert
    // the value and change its length.
    const auto* pa = sqlite3_value_text(a);
    const int na = sqlite3_value_bytes(a);
    const auto* pb = sqlite3_value_text(b);
    const int nb = sqlite3_value_bytes(b);
    if (!pa || !pb || !isAscii(pa, na) || !isAscii(pb, nb))
        return false;
    resultPieces(ctx, 0, reinterpret_cast<const char*>(pa), na, reinterpret_cast<const char*>(pb), nb);
    return true;
}

// The "+" operator, tried in this order: two ASCII texts join, any Null gives Null, two numbers
// add, two texts join, and a text with a number is read as a date first and a number second. Two
// dates are two texts, so they are joined, not added.
void jetAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (addAsciiTexts(ctx, argv[0], argv[1]))
        return;
    const JetValue a = readValue(argv[0]);
    const JetValue b = readValue(argv[1]);
    if (a.isNull() || b.isNull())
        return sqlite3_result_null(ctx);
    if (a.type == JetValue::Type::Integer && b.type == JetValue::Type::Integer) {
        qint64 r = 0;
        // The builtin returns true on overflow. Integers therefore stay exact while the sum fits
        // in 64 bits; 9223372036854775807 + 1 falls through to the double sum.
        if (!__builtin_add_overflow(a.i, b.i, &r))
            return sqlite3_result_int64(ctx, r);
        return sqlite3_result_double(ctx, double(a.i) + double(b.i));
    }
    // Stays REAL even when the sum is whole, unlike the text and number case below, which goes
    // through resultNumber.
    if (a.isNumber() && b.isNumber())
        return sqlite3_result_double(ctx, a.number() + b.number());
    if (a.type == JetValue::Type::Text && b.type == JetValue::Type::Text)
        return resultText(ctx, a.s + b.s);
    // A text and a number: a date moves by days, a number-looking text adds.
    const JetValue& t = a.type == JetValue::Type::Text ? a : b;
    const JetValue& n = a.type == JetValue::Type::Text ? b : a;
    // The date reading comes first; only a text that is no stored date is tried as a number.
    if (const auto dt = storedDate(t))
        return resultDate(ctx, fromDayNumber(dayNumber(*dt) + n.number()));
    if (const auto tn = toNumber(t))
        return resultNumber(ctx, *tn + n.number());
    fail(ctx, "Type mismatch");
}

// The "-" operator. Unlike "+", two texts are not joined: each is read as a date or a number. Date
// minus date gives a number of days, date minus number gives a date, and everything else that
// reads as numbers gives a number.
void jetSub(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const JetValue a = readValue(argv[0]);
    const JetValue b = readValue(argv[1]);
    if (a.isNull() || b.isNull())
        return sqlite3_result_null(ctx);
    if (a.type == JetValue::Type::Integer && b.type == JetValue::Type::Integer) {
        qint64 r = 0;
        // Same rule as in jetAdd: exact while the difference fits in 64 bits, a double once it
        // does not.
        if (!__builtin_sub_overflow(a.i, b.i, &r))
            return sqlite3_result_int64(ctx, r);
        return sqlite3_result_double(ctx, double(a.i) - double(b.i));
    }
    const auto da = storedDate(a);
    const auto db = storedDate(b);
    if (da && db)
        return sqlite3_result_double(ctx, dayNumber(*da) - dayNumber(*db));
    // A date on the right stands for its day number. With a date on both sides already handled,
    // this serves number minus date, which gives a plain number.
    const auto nb = db ? std::optional<double>(dayNumber(*db)) : toNumber(b);
    // Here b is not a date, so nb is a count of days, possibly with a fraction, to move the left
    // date back by.
    if (da && nb)
        return resultDate(ctx, fromDayNumber(dayNumber(*da) - *nb));
    const auto na = toNumber(a);
    if (na && nb)
        return resultNumber(ctx, *na - *nb);
    fail(ctx, "Type mismatch");
}

// The "&" operator. Both sides must be Null for a Null result, whereas one is enough for jet_add.
void jetConcat(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const JetValue a = readValue(argv[0]);
    const JetValue b = readValue(argv[1]);
    if (a.isNull() && b.isNull())
        return sqlite3_result_null(ctx);
    resultText(ctx, toText(a) + toText(b));
}

// Always computed in doubles; resultNumber then turns a whole result back into an INTEGER, so 2 ^
// 3 yields 8 and not 8.0.
void jetPow(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto a = toNumber(readValue(argv[0]));
    const auto b = toNumber(readValue(argv[1]));
    if (!a || !b)
        return fail(ctx, "Type mismatch");
    resultNumber(ctx, std::pow(*a, *b));
}

// The destructor SQLite calls when it drops the pattern kept by jetLikeFn.
void deletePattern(void* p)
{
    delete static_cast<LikePattern*>(p);
}

// Picks the cheapest way to match one value: ASCII bytes in place, other text as UTF-16, and
// anything that is not text through its text form.
bool likeValue(const LikePattern& p, sqlite3_value* v)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        // Stored text is UTF-8: ASCII matches as it stands, unconverted.
        const auto* bytes = sqlite3_value_text(v);
        const int size = sqlite3_value_bytes(v);
        if (bytes && isAscii(bytes, size))
            return p.matchesAscii(bytes, size);
        // Asking for UTF-16 may convert the value in place, so the bytes pointer above is not to
        // be used from here on. The size is in bytes, hence the division by two to get code units.
        const auto* data = static_cast<const char16_t*>(sqlite3_value_text16(v));
        return p.matches(data, sqlite3_value_bytes16(v) / 2);
    }
    return p.matches(toText(readValue(v)));
}

// Compiles the pattern once and matches each row against it. Slot 1 of the auxiliary data belongs
// to the pattern argument, argv[1]; SQLite keeps it between rows only while that argument is
// constant, and otherwise returns null, so the pattern is compiled anew.
void jetLikeFn(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 1));
    if (!pattern) {
        auto fresh = std::make_unique<LikePattern>();
        // On failure the unique_ptr frees the pattern, and nothing broken is left in the slot.
        if (!fresh->compile(toText(readValue(argv[1]))))
            return fail(ctx, "Invalid pattern string");
        // Matched before the pattern is handed over, because SQLite may call the destructor inside
        // sqlite3_set_auxdata and the pointer could then be dangling.
        const bool match = likeValue(*fresh, argv[0]);
        // Kept for the following rows when the pattern is a constant.
        sqlite3_set_auxdata(ctx, 1, fresh.release(), deletePattern);
        return sqlite3_result_int(ctx, match ? 1 : 0);
    }
    sqlite3_result_int(ctx, likeValue(*pattern, argv[0]) ? 1 : 0);
}

// --- text functions -------------------------------------------------------

bool intArg(sqlite3_context* ctx, sqlite3_value* v, qint64& out)
{
    // Reads an argument as a whole number. On false the error is already set on ctx, so callers
    // simply return and must not set a result.
    const JetValue x = readValue(v);
    if (x.isNull()) {
        fail(ctx, "Invalid use of Null");
        return false;
    }
    const auto n = toNumber(x);
    if (!n) {
        fail(ctx, "Type mismatch");
        return false;
    }
    // The arguments are Jet Longs; a larger number would not even convert.
    const double r = std::nearbyint(*n);
    // Written as a negated range so that a NaN, which fails every comparison, is refused as well.
    // The test comes before the cast, as converting an out-of-range double to an integer is
    // undefined.
    if (!(r >= -2147483648.0 && r <= 2147483647.0)) {
        fail(ctx, "Overflow");
        return false;
    }
    out = qint64(r);
    return true;
}

// The decimal digits of v, with a minus sign when negative, written at the
// end of buf; returns their count.
int integerDigits(qint64 v, char* buf, int size)
{
    // Negated as unsigned because the lowest qint64 has no positive counterpart; this way it
    // yields 9223372036854775808. The longest output is 19 digits and a sign, so buf needs at
    // least 20 bytes.
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    int n = 0;
    // A do loop, so that 0 still writes one digit.
    do {
        // Fills from the end backwards: -42 puts "2", "4" and then "-" into the last three places
        // and returns 3. The text starts at buf + size - n and has no nul.
        buf[size - 1 - n++] = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (v < 0)
        buf[size - 1 - n++] = '-';
    return n;
}

// Format(x, "@@@...") of a number or an ASCII text: the value right-aligned in
// as many places as there are "@", as formatText does, without building
// QStrings. The browser sorts every row of a location on such a key.
bool formatPadded(sqlite3_context* ctx, sqlite3_value* value, sqlite3_value* format)
{
    // False means this shortcut does not apply and nothing was set; jetFormat then goes on to
    // formatValue.
    if (sqlite3_value_type(format) != SQLITE_TEXT)
        return false;
    const auto* f = sqlite3_value_text(format);
    const int places = sqlite3_value_bytes(format);
    // "@" is one byte, so the byte count is the number of places once the loop below has found
    // nothing else. Formats over 64 places take the general path.
    if (!f || places == 0 || places > 64)
        return false;
    for (int i = 0; i < places; ++i) {
        if (f[i] != '@')
            return false;
    }
    char digits[32];
    const char* text = nullptr;
    int n = 0;
    // Declared outside the switch because text points into it until resultPieces has copied the
    // bytes.
    QByteArray held;
    switch (sqlite3_value_type(value)) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return true;
    case SQLITE_INTEGER:
        n = integerDigits(sqlite3_value_int64(value), digits, int(sizeof digits));
        // The digits sit at the end of the array: with n = 3 the text starts at index 29 of 32.
        text = digits + sizeof digits - n;
        break;
    case SQLITE_FLOAT:
        held = numberText(sqlite3_value_double(value)).toLatin1();
        text = held.constData();
        n = int(held.size());
        break;
    // Text and blobs. Non-ASCII content is refused because there the byte count would not be the
    // number of characters to pad.
    default: {
        const auto* p = sqlite3_value_text(value);
        n = sqlite3_value_bytes(value);
        if (!p || !isAscii(p, n))
            return false;
        text = reinterpret_cast<const char*>(p);
        break;
    }
    }
    // A value longer than the format is kept whole, with no padding. 42 with "@@@@@" gets three
    // spaces in front; 12345 with "@@@" stays "12345".
    resultPieces(ctx, n < places ? places - n : 0, text, n, nullptr, 0);
    return true;
}

// Registered with one and with two arguments, so argv[1] may be read only when argc is above 1.
void jetFormat(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (argc > 1 && formatPadded(ctx, argv[0], argv[1]))
        return;
    const JetValue v = readValue(argv[0]);
    const QString f = argc > 1 ? toText(readValue(argv[1])) : QString();
    setResult(ctx, formatValue(v, f));
}

// Left and Right: the first or last n characters; Null stays Null.
void leftOrRight(sqlite3_context* ctx, sqlite3_value** argv, bool left)
{
    const JetValue s = readValue(argv[0]);
    // The count is checked before the text is tested for Null, so a Null or negative count is an
    // error even when the text is Null.
    qint64 n = 0;
    if (!intArg(ctx, argv[1], n))
        return;
    if (n < 0)
        return fail(ctx, "Invalid procedure call or argument");
    if (s.isNull())
        return sqlite3_result_null(ctx);
    const QString text = toText(s);
    // A count beyond the length gives the whole text, and 0 gives an empty one. Characters are
    // UTF-16 code units.
    resultText(ctx, left ? text.left(n) : text.right(n));
}

void jetLeft(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    leftOrRight(ctx, argv, true);
}

void jetRight(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    leftOrRight(ctx, argv, false);
}

void jetMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const JetValue s = readValue(argv[0]);
    // A length of -1 tells QString::mid to take everything up to the end; it is what the form with
    // two arguments uses.
    qint64 start = 0, len = -1;
    if (!intArg(ctx, argv[1], start))
        return;
    if (argc > 2 && !intArg(ctx, argv[2], len))
        return;
    // A negative length is an error only when the caller gave it, since the default is itself -1.
    if (start < 1 || (argc > 2 && len < 0))
        return fail(ctx, "Invalid procedure call or argument");
    if (s.isNull())
        return sqlite3_result_null(ctx);
    // Jet counts from 1 and QString from 0: start 2 and length 3 of "Hello" become mid(1, 3),
    // "ell".
    resultText(ctx, toText(s).mid(start - 1, len));
}

void jetLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    // Counts UTF-16 code units of the text form, not the stored UTF-8 bytes.
    sqlite3_result_int64(ctx, toText(readValue(argv[0])).size());
}

// Shared body of the functions with one text argument: Null stays Null, any other value is turned
// into text and passed to f. It is a template so that lambdas and plain functions both fit.
template <typename F>
void textMap(sqlite3_context* ctx, int argc, sqlite3_value** argv, F f)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    resultText(ctx, f(toText(readValue(argv[0]))));
}

// Strips only the space character. QString::trimmed would also take tabs and line breaks, which
// have to stay here.
QString trimLeft(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString trimRight(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ')
        --n;
    return s.left(n);
}

void jetUcase(sqlite3_context* c, int n, sqlite3_value** v)
{
    textMap(c, n, v, [](const QString& s) { return s.toUpper(); });
}
void jetLcase(sqlite3_context* c, int n, sqlite3_value** v)
{
    textMap(c, n, v, [](const QString& s) { return s.toLower(); });
}
void jetTrim(sqlite3_context* c, int n, sqlite3_value** v)
{
    textMap(c, n, v, [](const QString& s) { return trimRight(trimLeft(s)); });
}
void jetLtrim(sqlite3_context* c, int n, sqlite3_value** v)
{
    textMap(c, n, v, trimLeft);
}
void jetRtrim(sqlite3_context* c, int n, sqlite3_value** v)
{
    textMap(c, n, v, trimRight);
}

void jetSpace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    qint64 n = 0;
    if (!intArg(ctx, argv[0], n))
        return;
    // The upper bound also caps how much memory one call can ask for.
    if (n < 0 || n > 65535)
        return fail(ctx, "Invalid procedure call or argument");
    resultText(ctx, QString(qsizetype(n), u' '));
}

// The start position is always the first argument, with three arguments as with four, so the texts
// are at argv[1] and argv[2] in both forms. The result is a position counted from 1, or 0 when
// nothing is found.
void jetInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    qint64 start = 1;
    if (!intArg(ctx, argv[0], start))
        return;
    if (start < 1)
        return fail(ctx, "Invalid procedure call or argument");
    const JetValue a = readValue(argv[1]);
    const JetValue b = readValue(argv[2]);
    if (a.isNull() || b.isNull())
        return sqlite3_result_null(ctx);
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    if (argc > 3) {
        qint64 mode = 1;
        if (!intArg(ctx, argv[3], mode))
            return;
        // Only mode 0 makes the search case-sensitive; every other number, like a missing mode,
        // ignores case.
        if (mode == 0)
            cs = Qt::CaseSensitive;
    }
    const QString s = toText(a);
    const QString t = toText(b);
    // Tested before the empty search text, so searching for an empty text in an empty one gives 0
    // and not the start position.
    if (start > s.size())
        return sqlite3_result_int(ctx, 0);
    if (t.isEmpty())
        return sqlite3_result_int64(ctx, start);
    // indexOf returns -1 for no match, which the + 1 turns into 0. "an" in "banana" from start 3
    // searches from index 2, finds index 3 and returns 4.
    sqlite3_result_int64(ctx, s.indexOf(t, start - 1, cs) + 1);
}

void jetChr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    qint64 n = 0;
    if (!intArg(ctx, argv[0], n))
        return;
    // The number becomes a single UTF-16 code unit, so 0xFFFF is the largest that fits.
    if (n < 0 || n > 0xFFFF)
        return fail(ctx, "Invalid procedure call or argument");
    resultText(ctx, QString(QChar(char16_t(n))));
}

void jetAsc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const JetValue v = readValue(argv[0]);
    if (v.isNull())
        return fail(ctx, "Invalid use of Null");
    const QString s = toText(v);
    if (s.isEmpty())
        return fail(ctx, "Invalid procedure call or argument");
    // Returns the UTF-16 code unit of the first character, 65 for "A". An empty text has none and
    // was refused above.
    sqlite3_result_int(ctx, s[0].unicode());
}

// --- conversions ----------------------------------------------------------

// Val: leading number of a text, blanks ignored; 0 when there is none.
double valOf(const QString& text)
{
    QString s;
    // Blanks go everywhere, not just at the front, so "12 34 kg" reads as 1234.
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r')
            s += c;
    }
    if (s.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)
        || s.startsWith(QLatin1String("&O"), Qt::CaseInsensitive)) {
        // The prefix test guarantees s[1] exists and is H or O in either case.
        const int base = s[1].toUpper() == u'H' ? 16 : 8;
        qsizetype i = 2;
        for (; i < s.size(); ++i) {
            bool ok = false;
            // Each character is tried as a digit of the base, and the first that fails ends the
            // number: "&HFFg" gives 255. With no digits at all the conversion below yields 0.
            QString(s[i]).toInt(&ok, base);
            if (!ok)
                break;
        }
        return double(s.mid(2, i - 2).toLongLong(nullptr, base));
    }
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'-' || s[i] == u'+'))
        ++i;
    while (i < s.size() && s[i].isDigit())
        ++i;
    // The decimal separator is a point whatever the locale, so "1,5" stops at the comma and gives
    // 1.
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit())
            ++i;
    }
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E' || s[i] == u'd' || s[i] == u'D')) {
        // j looks ahead while i stays at the exponent letter. Only a digit after the letter and
        // its optional sign makes it an exponent; "3em" falls through and gives 3.
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'-' || s[j] == u'+'))
            ++j;
        if (j < s.size() && s[j].isDigit()) {
            while (j < s.size() && s[j].isDigit())
                ++j;
            QString num = s.left(j);
            num[i] = u'e';
            return num.toDouble();
        }
    }
    return s.left(i).toDouble();
}

void jetVal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return fail(ctx, "Invalid use of Null");
    const JetValue v = readValue(argv[0]);
    // Numbers go back unchanged, so no digits are lost through a text form.
    if (v.isNumber())
        return setResult(ctx, v);
    resultNumber(ctx, valOf(v.s));
}

void jetCstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return fail(ctx, "Invalid use of Null");
    const JetValue v = readValue(argv[0]);
    // A stored date is shown the way formatValue shows dates without a format; otherwise the raw
    // storage text would come out.
    if (const auto dt = storedDate(v))
        return setResult(ctx, formatValue(v, QString()));
    resultText(ctx, toText(v));
}

// Null gives Null here, while jet_cstr, jet_cdbl and jet_val treat it as an error.
void jetClng(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const JetValue v = readValue(argv[0]);
    const auto n = toNumber(v);
    if (!n)
        return fail(ctx, "Type mismatch");
    const double r = std::nearbyint(*n); // halves go to the even number, as in Jet
    // Checked after rounding, so 2147483647.4 still fits while 2147483647.5 rounds up to
    // 2147483648 and overflows.
    if (r > 2147483647.0 || r < -2147483648.0)
        return fail(ctx, "Overflow");
    sqlite3_result_int64(ctx, qint64(r));
}

void jetCdbl(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return fail(ctx, "Invalid use of Null");
    const JetValue v = readValue(argv[0]);
    // Tried before toNumber so that a date converts to its day number.
    if (const auto dt = storedDate(v))
        return sqlite3_result_double(ctx, dayNumber(*dt));
    const auto n = toNumber(v);
    if (!n)
        return fail(ctx, "Type mismatch");
    // Stays REAL even for whole values, as CDbl promises a double; resultNumber would make an
    // INTEGER of it.
    sqlite3_result_double(ctx, *n);
}

// Shared body of Int, Fix and Sgn. A plain function pointer is enough because the lambdas passed
// in capture nothing.
void numberMap(sqlite3_context* ctx, int argc, sqlite3_value** argv, double (*f)(double))
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    const auto n = toNumber(readValue(argv[0]));
    if (!n)
        return fail(ctx, "Type mismatch");
    resultNumber(ctx, f(*n));
}

// Rounds down, so -2.5 gives -3; jet_fix cuts towards zero and gives -2.
void jetInt(sqlite3_context* c, int n, sqlite3_value** v)
{
    numberMap(c, n, v, [](double d) { return std::floor(d); });
}
void jetFix(sqlite3_context* c, int n, sqlite3_value** v)
{
    numberMap(c, n, v, [](double d) { return std::trunc(d); });
}
void jetSgn(sqlite3_context* c, int n, sqlite3_value** v)
{
    numberMap(c, n, v, [](double d) { return d > 0 ? 1.0 : (d < 0 ? -1.0 : 0.0); });
}

void jetRound(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // Only the value may be Null; a Null number of places is reported as an error by intArg.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto n = toNumber(readValue(argv[0]));
    qint64 places = 0;
    if (!n)
        return fail(ctx, "Type mismatch");
    if (argc > 1 && !intArg(ctx, argv[1], places))
        return;
    const double scale = std::pow(10.0, double(places));
    // Scales, rounds halves to the even digit and scales back: 0.125 to 2 places becomes 12.5,
    // then 12, then 0.12.
    const double r = std::nearbyint(*n * scale) / scale;
    // Without places the result is a whole number and goes back as an INTEGER where it can; with
    // places it stays REAL.
    if (places == 0)
        return resultNumber(ctx, r);
    sqlite3_result_double(ctx, r);
}

void jetStr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return fail(ctx, "Invalid use of Null");
    const auto n = toNumber(readValue(argv[0]));
    if (!n)
        return fail(ctx, "Type mismatch");
    const QString t = numberText(*n);
    // The leading space holds the place of the sign: 5 gives " 5" and -5 gives "-5".
    resultText(ctx, *n >= 0 ? QLatin1Char(' ') + t : t);
}

// --- dates ----------------------------------------------------------------

void jetDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultText(ctx, ov::formatStoredDate(ov::today()));
}

void jetNow(sqlite3_context* ctx, int, sqlite3_value**)
{
    resultDate(ctx, ov::now());
}

void jetTime(sqlite3_context* ctx, int, sqlite3_value**)
{
    // 30 December 1899 is day zero of Jet's dates, so pairing it with the clock time gives a value
    // that is a time alone.
    resultDate(ctx, QDateTime(QDate(1899, 12, 30), ov::now().time()));
}

// Same contract as intArg: on false the error is already set and the caller just returns. Callers
// test for Null first, to answer Null instead of a mismatch.
bool dateArg(sqlite3_context* ctx, sqlite3_value* v, QDateTime& out)
{
    const auto dt = toDate(readValue(v));
    if (!dt) {
        fail(ctx, "Type mismatch");
        return false;
    }
    out = *dt;
    return true;
}

void jetDateValue(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!dateArg(ctx, argv[0], dt))
        return;
    resultText(ctx, ov::formatStoredDate(dt.date()));
}

void jetDateSerial(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (anyNull(argc, argv))
        return fail(ctx, "Invalid use of Null");
    qint64 y = 0, m = 0, d = 0;
    if (!intArg(ctx, argv[0], y) || !intArg(ctx, argv[1], m) || !intArg(ctx, argv[2], d))
        return;
    // Years 0 to 99 are two-digit years and get their century before the date is built.
    if (y >= 0 && y < 100)
        y = ov::expandTwoDigitYear(int(y));
    // Month and day are offsets from 1 January, so values out of range carry over: month 14 of
    // 2024 is February 2025, and day 0 of March 2024 is 29 February. Months are added while the
    // day is still 1, so no short month can clamp it.
    const QDate date = QDate(int(y), 1, 1).addMonths(int(m - 1)).addDays(d - 1);
    if (!date.isValid())
        return fail(ctx, "Invalid procedure call or argument");
    resultText(ctx, ov::formatStoredDate(date));
}

// An unknown interval sets ok to false, and the returned 0 then means nothing. Intervals are
// compared in lower case.
int datePartOf(const QString& interval, const QDateTime& dt, bool& ok)
{
    ok = true;
    const QString i = interval.toLower();
    const QDate d = dt.date();
    if (i == u"yyyy")
        return d.year();
    // May: (5 - 1) / 3 + 1 = 2.
    if (i == u"q")
        return (d.month() - 1) / 3 + 1;
    if (i == u"m")
        return d.month();
    if (i == u"y")
        return d.dayOfYear();
    if (i == u"d")
        return d.day();
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 0 before 1 is added.
    if (i == u"w")
        return d.dayOfWeek() % 7 + 1; // Sunday is 1
    // Week 1 holds 1 January and each new week starts on a Sunday. In 2024, which began on a
    // Monday, 6 January gives (6 + 1 - 1) / 7 + 1 = 1 and Sunday the 7th gives 2.
    if (i == u"ww")
        return (d.dayOfYear() + QDate(d.year(), 1, 1).dayOfWeek() % 7 - 1) / 7 + 1;
    if (i == u"h")
        return dt.time().hour();
    // Minutes are "n" because "m" already means months.
    if (i == u"n")
        return dt.time().minute();
    if (i == u"s")
        return dt.time().second();
    ok = false;
    return 0;
}

void jetDatePart(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    QDateTime dt;
    if (!dateArg(ctx, argv[1], dt))
        return;
    bool ok = false;
    const int v = datePartOf(toText(readValue(argv[0])), dt, ok);
    if (!ok)
        return fail(ctx, "Invalid procedure call or argument");
    sqlite3_result_int(ctx, v);
}

void jetDateAdd(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    // Only a Null date gives Null; a Null count is an error, told apart below from a count that is
    // no number.
    if (sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString i = toText(readValue(argv[0])).toLower();
    const auto n = toNumber(readValue(argv[1]));
    if (!n)
        return fail(ctx, sqlite3_value_type(argv[1]) == SQLITE_NULL ? "Invalid use of Null" : "Type mismatch");
    QDateTime dt;
    if (!dateArg(ctx, argv[2], dt))
        return;
    // No interval moves a date by more than this and stays within Jet's
    // dates; the bound keeps the products below in range.
    const double whole = std::trunc(*n);
    // Months and years are added through int parameters, so these intervals need the much smaller
    // bound.
    const bool inMonths = i == u"yyyy" || i == u"q" || i == u"m";
    // Negated so that a NaN count is refused too. At the limit, 1e11 hours are 3.6e14 seconds,
    // which still fits in 64 bits when counted in milliseconds.
    if (!(std::fabs(whole) <= (inMonths ? 120000.0 : 1e11)))
        return fail(ctx, "Invalid procedure call or argument");
    // The fraction was cut towards zero: 1.9 adds 1 and -1.9 takes 1 away.
    const qint64 k = qint64(whole);
    QDateTime r;
    // Adding months or years keeps the day where it can and otherwise takes the last day of the
    // month: 31 January 2024 plus one month is 29 February.
    if (i == u"yyyy")
        r = dt.addYears(int(k));
    else if (i == u"q")
        r = dt.addMonths(int(k * 3));
    else if (i == u"m")
        r = dt.addMonths(int(k));
    else if (i == u"y" || i == u"d" || i == u"w")
        r = dt.addDays(k);
    else if (i == u"ww")
        r = dt.addDays(k * 7);
    else if (i == u"h")
        r = dt.addSecs(k * 3600);
    else if (i == u"n")
        r = dt.addSecs(k * 60);
    else if (i == u"s")
        r = dt.addSecs(k);
    else
        return fail(ctx, "Invalid procedure call or argument");
    // Jet's dates run from year 100 to 9999, while QDateTime goes well beyond, so the range has to
    // be checked here.
    if (!r.isValid() || r.date().year() < 100 || r.date().year() > 9999)
        return fail(ctx, "Invalid procedure call or argument");
    resultDate(ctx, r);
}

void jetDateDiff(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const QString i = toText(readValue(argv[0])).toLower();
    QDateTime a, b;
    if (!dateArg(ctx, argv[1], a) || !dateArg(ctx, argv[2], b))
        return;
    // Mostly counts boundaries crossed, not time elapsed, and is negative when the second date is
    // earlier: 31 December to 1 January is one year, one quarter and one month. Hours and minutes
    // drop the smaller units of both sides first, so 10:59 to 11:01 is 120 - 60 + 3540 = 3600
    // seconds, one hour. "w" differs: it counts full spans of seven days.
    qint64 v = 0;
    if (i == u"yyyy")
        v = b.date().year() - a.date().year();
    else if (i == u"q")
        v = (b.date().year() * 4 + (b.date().month() - 1) / 3) - (a.date().year() * 4 + (a.date().month() - 1) / 3);
    else if (i == u"m")
        v = (b.date().year() * 12 + b.date().month()) - (a.date().year() * 12 + a.date().month());
    else if (i == u"y" || i == u"d")
        v = a.date().daysTo(b.date());
    else if (i == u"w")
        v = a.date().daysTo(b.date()) / 7;
    else if (i == u"ww") {
        // Sundays crossed
        auto weekStart = [](const QDate& d) { return d.addDays(-(d.dayOfWeek() % 7)); };
        // Both dates are moved back to their Sunday, so the distance is a multiple of 7. Saturday
        // 6 January 2024 goes to 31 December and Sunday the 7th stays, which makes 1.
        v = weekStart(a.date()).daysTo(weekStart(b.date())) / 7;
    } else if (i == u"h")
        v = (a.secsTo(b) - b.time().minute() * 60 - b.time().second() + a.time().minute() * 60 + a.time().second())
            / 3600;
    else if (i == u"n")
        v = (a.secsTo(b) - b.time().second() + a.time().second()) / 60;
    else if (i == u"s")
        v = a.secsTo(b);
    else
        return fail(ctx, "Invalid procedure call or argument");
    sqlite3_result_int64(ctx, v);
}

// --- First and Last -------------------------------------------------------

struct Held {
    // An owned copy, or null while no row has been seen; SQLite zeroes the aggregate context when
    // it first allocates it.
    sqlite3_value* value;
};

// Keeps the first row's value and ignores the rest. A NULL in that row is still held as a value
// object, so later rows do not replace it.
void firstStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* h = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    // Duplicated because argv is valid only during this call.
    if (h && !h->value)
        h->value = sqlite3_value_dup(argv[0]);
}

void lastStep(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    auto* h = static_cast<Held*>(sqlite3_aggregate_context(ctx, sizeof(Held)));
    if (!h)
        return;
    // Releases the previous row's copy before taking the new one; on the first row the pointer is
    // null, which sqlite3_value_free accepts.
    sqlite3_value_free(h->value);
    h->value = sqlite3_value_dup(argv[0]);
}

// Ends both aggregates. Asking for a context of size 0 allocates nothing, so a group without rows
// yields a null pointer and a Null result.
void heldFinal(sqlite3_context* ctx)
{
    auto* h = static_cast<Held*>(sqlite3_aggregate_context(ctx, 0));
    if (!h || !h->value)
        return sqlite3_result_null(ctx);
    sqlite3_result_value(ctx, h->value);
    // SQLite frees the context itself but not what it points to. The result has been copied by
    // now, so the held value can go.
    sqlite3_value_free(h->value);
    h->value = nullptr;
}

// One row per name and argument count. SQLite refuses calls with another count, which is why the
// functions index argv without checking argc, except where they are registered with two counts.
struct Registration {
    const char* name;
    int args;
    // True lets SQLite reuse the result for equal arguments, so it must be false for whatever
    // reads the clock.
    bool deterministic;
    Fn fn;
};

// The args given here must match what the function reads from argv. A name listed twice is one
// function with an optional last argument, told apart by argc.
const Registration kFunctions[] = {
    {"jet_add", 2, true, jetAdd},
    {"jet_sub", 2, true, jetSub},
    {"jet_concat", 2, true, jetConcat},
    {"jet_pow", 2, true, jetPow},
    {"jet_like", 2, true, jetLikeFn},
    {"jet_format", 1, true, jetFormat},
    {"jet_format", 2, true, jetFormat},
    {"jet_left", 2, true, jetLeft},
    {"jet_right", 2, true, jetRight},
    {"jet_mid", 2, true, jetMid},
    {"jet_mid", 3, true, jetMid},
    {"jet_len", 1, true, jetLen},
    {"jet_ucase", 1, true, jetUcase},
    {"jet_lcase", 1, true, jetLcase},
    {"jet_trim", 1, true, jetTrim},
    {"jet_ltrim", 1, true, jetLtrim},
    {"jet_rtrim", 1, true, jetRtrim},
    {"jet_space", 1, true, jetSpace},
    {"jet_instr", 3, true, jetInstr},
    {"jet_instr", 4, true, jetInstr},
    {"jet_chr", 1, true, jetChr},
    {"jet_asc", 1, true, jetAsc},
    {"jet_val", 1, true, jetVal},
    {"jet_cstr", 1, true, jetCstr},
    {"jet_clng", 1, true, jetClng},
    {"jet_cdbl", 1, true, jetCdbl},
    {"jet_int", 1, true, jetInt},
    {"jet_fix", 1, true, jetFix},
    {"jet_sgn", 1, true, jetSgn},
    {"jet_round", 1, true, jetRound},
    {"jet_round", 2, true, jetRound},
    {"jet_str", 1, true, jetStr},
    {"jet_date", 0, false, jetDate},
    {"jet_now", 0, false, jetNow},
    {"jet_time", 0, false, jetTime},
    {"jet_datevalue", 1, true, jetDateValue},
    {"jet_dateserial", 3, true, jetDateSerial},
    {"jet_datepart", 2, true, jetDatePart},
    {"jet_dateadd", 3, true, jetDateAdd},
    {"jet_datediff", 3, true, jetDateDiff},
};

} // namespace

// Functions and collations belong to one connection, so this has to run on each connection before
// a statement that uses them is prepared.
void registerFunctions(sqlite3* db)
{
    // Asking for UTF-8 means SQLite hands compareJetText UTF-8 bytes, which its ASCII shortcut
    // relies on.
    sqlite3_create_collation_v2(db, "JETTEXT", SQLITE_UTF8, nullptr, compareJetText, nullptr);
    for (const Registration& r : kFunctions) {
        const int flags = SQLITE_UTF8 | (r.deterministic ? SQLITE_DETERMINISTIC : 0);
        sqlite3_create_function_v2(db, r.name, r.args, flags, nullptr, r.fn, nullptr, nullptr, nullptr);
    }
    // Registered apart from the table because an aggregate has a step and a final function in
    // place of a single one. Both share heldFinal, as only the step decides which row is kept.
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, firstStep, heldFinal, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, lastStep, heldFinal, nullptr);
}

} // namespace jetsql

/*
 * Checks that apostrophes are doubled for use in an SQL literal and that the quoting function also
 * puts one at each end.
 */
#include "data/access/SqlText.h"

#include <gtest/gtest.h>

namespace {

struct QuoteCase {
    const char* text;
    const char* doubled;
    const char* quoted;
};

TEST(SqlText, ApostrophesAreDoubledInsideTheQuotes)
{
    // A lone apostrophe becomes two when doubled and four when quoted. Empty text still gives a
    // pair of quotes, and double quotes pass through unchanged.
    const QuoteCase cases[] = {
        {"", "", "''"},      {"Taxes 2026", "Taxes 2026", "'Taxes 2026'"}, {"O'Brien", "O''Brien", "'O''Brien'"},
        {"'", "''", "''''"}, {"a''b'", "a''''b''", "'a''''b'''"},          {"say \"hi\"", "say \"hi\"", "'say \"hi\"'"},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(ov::DoubleApostrophes(QString::fromUtf8(c.text)), QString::fromUtf8(c.doubled)) << c.text;
        EXPECT_EQ(ov::SQLQuote(QString::fromUtf8(c.text)), QString::fromUtf8(c.quoted)) << c.text;
    }
}

} // namespace

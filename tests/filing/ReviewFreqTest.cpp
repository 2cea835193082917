/*
 * Checks the review frequency texts in three steps: the entries offered in a combo, the test for
 * acceptable typed text, and the action date a frequency yields from a base date. The first two
 * need no database and run on a fake combo. The date tests use a fixture, because the computation
 * can raise a message and the lookup by location reads saved rows. Computed dates come back as
 * text, so dateOf parses them before they are compared.
 */
#include "support/FilingFixture.h"

#include "filing/ReviewFreq.h"
#include "filing/Locations.h"
#include "base/DateText.h"

#include <QDate>

using namespace ovtest;

namespace {

// Has just the members that the fill and check functions call on a combo. The list starts with
// "stale", so a fill that did not clear first would leave an extra entry and fail the comparison.
struct FakeCombo {
    QStringList items{QStringLiteral("stale")};
    QString text;
    void clear() { items.clear(); }
    void addItem(const QString& s) { items << s; }
    QString currentText() const { return text; }
};

// Text that cannot be parsed becomes a null QDate, which differs from every real expected date, so
// a bad result shows up as a mismatch.
QDate dateOf(const QString& text)
{
    const auto d = ov::parseDate(text);
    return d ? *d : QDate();
}

} // namespace

TEST(ReviewFreqList, FillsAnyComboWithTheNineteenEntriesInOrder)
{
    FakeCombo combo;
    ov::FillReviewFreqList(combo);
    const QStringList expected = {"None",     "Specific date", "1 week",       "2 weeks",     "1 month",
                                  "3 months", "6 months",      "end of month", "end of year", "1 year",
                                  "2 years",  "3 years",       "4 years",      "5 years",     "6 years",
                                  "7 years",  "8 years",       "9 years",      "10 years"};
    EXPECT_EQ(combo.items, expected);

    // The same fill through the abstract interface. The cast below hides the concrete type, so the
    // items arrive only if clear and addItem are dispatched virtually.
    struct Target : ov::ReviewFreqListTarget {
        QStringList items{QStringLiteral("stale")};
        void clear() override { items.clear(); }
        void addItem(const QString& s) override { items << s; }
    } target;
    ov::FillReviewFreqList(static_cast<ov::ReviewFreqListTarget&>(target));
    EXPECT_EQ(target.items, expected);
}

TEST(ReviewFreqCheck, AcceptsListEntriesDatesAndEmptyOnly)
{
    // Case and surrounding blanks do not matter, but the wording does: "1 year" passes and "1
    // years" does not. "Specific date" is refused although the list offers it, while an actual
    // date is accepted. 2/30/27 fails because February has no such day.
    struct Case {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},          {"   ", true},          {" none ", true},      {"NONE", true},
        {"1 week", true},    {"2 WEEKS", true},      {"1 month", true},     {"3 months", true},
        {"6 months", true},  {"end of month", true}, {"End Of Year", true}, {"1 year", true},
        {"10 years", true},  {"12/25/26", true},     {"2027-01-31", true},  {"Specific date", false},
        {"11 years", false}, {"1 years", false},     {"weekly", false},     {"2/30/27", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ov::IsValidReviewFreq(QString::fromLatin1(c.text)), c.valid) << c.text;
        FakeCombo box;
        box.text = QString::fromLatin1(c.text);
        EXPECT_EQ(ov::IsValidReviewFreqBox(box), c.valid) << c.text;
    }
}

class ActionDateTest : public FilingDbTest { };

TEST_F(ActionDateTest, ComputesFromTheBaseDate)
{
    // Month steps stop at the last day of a shorter month: January 31 plus one month is February
    // 29 in 2028 but February 28 in 2027, not a day in March.
    const QDate march15(2026, 3, 15);
    struct Case {
        QDate base;
        const char* freq;
        QDate expected; // null: empty result
    } cases[] = {
        {march15, "1 week", QDate(2026, 3, 22)},
        {march15, "2 weeks", QDate(2026, 3, 29)},
        {march15, "1 month", QDate(2026, 4, 15)},
        {march15, "3 months", QDate(2026, 6, 15)},
        {march15, "6 months", QDate(2026, 9, 15)},
        {march15, "end of month", QDate(2026, 3, 31)},
        {march15, "end of year", QDate(2026, 12, 31)},
        {march15, "1 year", QDate(2027, 3, 15)},
        {march15, "10 years", QDate(2036, 3, 15)},
        {QDate(2028, 1, 31), "1 month", QDate(2028, 2, 29)},
        {QDate(2027, 1, 31), "1 month", QDate(2027, 2, 28)},
        {QDate(2026, 8, 31), "6 months", QDate(2027, 2, 28)},
        {QDate(2028, 2, 29), "1 year", QDate(2029, 2, 28)},
        {QDate(2026, 12, 10), "end of month", QDate(2026, 12, 31)},
        {QDate(2026, 12, 28), "1 week", QDate(2027, 1, 4)},
        {march15, " none ", QDate()},
        {march15, "", QDate()},
    };
    for (const Case& c : cases) {
        const QString result = ov::ComputeActionDate(c.base, QString::fromLatin1(c.freq));
        // The text itself is checked here, because dateOf would also turn unreadable text into a
        // null date and hide it.
        if (c.expected.isNull())
            EXPECT_TRUE(result.isEmpty()) << c.freq << " gave " << qPrintable(result);
        else
            EXPECT_EQ(dateOf(result), c.expected) << c.freq << " from " << qPrintable(c.base.toString());
    }
    EXPECT_EQ(prompts->count(), 0);
}

TEST_F(ActionDateTest, ADateTextIsItsOwnResultAndUnknownTextIsReported)
{
    // The typed date comes back character for character, and the base date plays no part.
    EXPECT_EQ(ov::ComputeActionDate(QDate(2026, 3, 15), QStringLiteral("7/4/27")), QStringLiteral("7/4/27"));

    prompts->expectMessage();
    EXPECT_TRUE(ov::ComputeActionDate(QDate(2026, 3, 15), QStringLiteral("Specific date")).isEmpty());
    EXPECT_EQ(prompts->last().text, QStringLiteral("Can't handle this szReviewFreq: Specific date"));
}

TEST_F(ActionDateTest, AMissingBaseCountsAsToday)
{
    // Today is fixed at 12/21/2026.
    for (const QVariant& base : {QVariant(), QVariant(QDateTime()), QVariant(QStringLiteral("no date"))})
        EXPECT_EQ(dateOf(ov::ComputeActionDate(base, QStringLiteral("1 week"))), QDate(2026, 12, 28));
    // A base with a time of day counts by its date: May 15 at 13:00 plus one month is June 15.
    EXPECT_EQ(dateOf(ov::ComputeActionDate(QDateTime(QDate(2026, 5, 15), QTime(13, 0)), QStringLiteral("1 month"))),
              QDate(2026, 6, 15));
    // A result ten years out reads back in its own century.
    EXPECT_EQ(dateOf(ov::ComputeActionDate(QVariant(), QStringLiteral("10 years"))), QDate(2036, 12, 21));
}

TEST_F(ActionDateTest, DefaultForALocationFollowsItsFrequency)
{
    makeLocation(QStringLiteral("Weekly"), 1, QStringLiteral("1 week"));
    makeLocation(QStringLiteral("Plain"), 1, QString());
    makeLocation(QStringLiteral("None"), 1, QStringLiteral(" none "));
    makeLocation(QStringLiteral("Dated"), 1, QStringLiteral("3/1/27"));
    const QDate base(2026, 3, 15);
    EXPECT_EQ(dateOf(ov::DefaultActionDateForLocation(QStringLiteral("Weekly"), base)), QDate(2026, 3, 22));
    EXPECT_TRUE(ov::DefaultActionDateForLocation(QStringLiteral("Plain"), base).isEmpty());
    EXPECT_TRUE(ov::DefaultActionDateForLocation(QStringLiteral("None"), base).isEmpty());
    EXPECT_EQ(dateOf(ov::DefaultActionDateForLocation(QStringLiteral("Dated"), base)), QDate(2027, 3, 1));
    // A location that does not exist gives empty text and no message, just like one without a
    // frequency.
    EXPECT_TRUE(ov::DefaultActionDateForLocation(QStringLiteral("Nowhere"), base).isEmpty());
    // A name with an apostrophe cannot break the lookup.
    EXPECT_TRUE(ov::DefaultActionDateForLocation(QStringLiteral("Bob's' OR 1=1 --"), base).isEmpty());
    EXPECT_EQ(prompts->count(), 0);
}

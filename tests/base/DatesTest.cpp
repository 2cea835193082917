/*
 * Checks ov's date text functions against fixed examples: reading typed dates with two- or
 * four-digit years, writing the short and stored forms, and reading stored text back. The parse
 * table compares its results through formatStoredDateTime, so a fault there shows up as parse
 * failures too. The last test replaces the clock behind ov::now and ov::today and has to release
 * it before it ends.
 */
#include "base/DateText.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* text;
    const char* stored; // nullptr: not a date
};

TEST(Dates, ParsesTheShortFormsAndIso)
{
    // A time with no date lands on 1899-12-30, day zero of OLE Automation dates. 12 AM is hour 0,
    // so "12:05:09 AM" is stored as 00:05:09.
    const DateCase cases[] = {
        {"12/21/26", "2026-12-21 00:00:00"},
        {"1/2/30", "1930-01-02 00:00:00"}, // the pivot: 30 is 1930
        {"1/2/29", "2029-01-02 00:00:00"}, // and 29 is 2029
        {"01/02/00", "2000-01-02 00:00:00"},
        {"12/31/99", "1999-12-31 00:00:00"},
        {"2/29/2024", "2024-02-29 00:00:00"},
        {"2/29/2023", nullptr},
        {"13/1/2024", nullptr},
        {"12-21-2026", "2026-12-21 00:00:00"},
        {"2026-12-21", "2026-12-21 00:00:00"},
        {"2026-12-21 10:30:05", "2026-12-21 10:30:05"},
        {"2026-12-21T10:30:05", "2026-12-21 10:30:05"},
        {" 12/21/26 10:30 PM ", "2026-12-21 22:30:00"},
        {"12/21/26 12:05:09 AM", "2026-12-21 00:05:09"},
        {"10:30", "1899-12-30 10:30:00"},
        {"12/21", nullptr},
        {"12/21/126", nullptr},
        {"2026/12/21", nullptr},
        {"", nullptr},
        {"abc", nullptr},
        {"12/21/26 25:00", nullptr},
    };
    for (const DateCase& c : cases) {
        const auto dt = ov::parseDateText(QString::fromUtf8(c.text));
        if (!c.stored) {
            EXPECT_FALSE(dt.has_value()) << c.text;
            continue;
        }
        // Fatal, because the next line dereferences the optional; the rows after a failing one are
        // then not checked.
        ASSERT_TRUE(dt.has_value()) << c.text;
        EXPECT_EQ(ov::formatStoredDateTime(*dt).toStdString(), c.stored) << c.text;
    }
}

TEST(Dates, FormatsAndReadsBack)
{
    EXPECT_EQ(ov::formatShortDate(QDate(2026, 1, 5)), QStringLiteral("1/5/26"));
    EXPECT_EQ(ov::formatShortDate(QDate(1999, 12, 31)), QStringLiteral("12/31/99"));
    EXPECT_EQ(ov::formatStoredDate(QDate(2026, 1, 5)), QStringLiteral("2026-01-05 00:00:00"));
    EXPECT_TRUE(ov::formatStoredDateTime(QDateTime()).isEmpty());
    // The short form of a date in the pivot range reads back as the same date.
    for (const QDate d : {QDate(1930, 1, 1), QDate(1999, 6, 15), QDate(2000, 2, 29), QDate(2029, 12, 31)})
        EXPECT_EQ(ov::parseDate(ov::formatShortDate(d)), d);

    EXPECT_EQ(ov::parseStoredDateTime(QStringLiteral("2026-12-21 08:09:10")),
              QDateTime(QDate(2026, 12, 21), QTime(8, 9, 10)));
    EXPECT_EQ(ov::parseStoredDateTime(QStringLiteral("2026-12-21")), QDateTime(QDate(2026, 12, 21), QTime(0, 0)));
    // The stored form is read strictly: the short form that parseDateText accepts is refused here.
    EXPECT_FALSE(ov::parseStoredDateTime(QStringLiteral("12/21/26")));
    EXPECT_FALSE(ov::parseStoredDateTime(QStringLiteral("2026-02-30 00:00:00")));
    EXPECT_FALSE(ov::parseStoredDateTime(QStringLiteral("2026-12-21 10:61:00")));
}

TEST(Dates, ClockCanBeFixedAndReleased)
{
    const QDateTime fixed(QDate(2026, 3, 4), QTime(5, 6, 7));
    ov::setFixedNow(fixed);
    EXPECT_EQ(ov::now(), fixed);
    EXPECT_EQ(ov::today(), QDate(2026, 3, 4));
    // An invalid QDateTime releases the clock; without this, later tests in the same process would
    // still get 4 March 2026.
    ov::setFixedNow(QDateTime());
    const QDateTime real = ov::now();
    EXPECT_NE(real, fixed);
    EXPECT_EQ(real.time().msec(), 0); // whole seconds, like stored values
}

} // namespace

// The string table: every number of the four ranges is there, key texts are
// word for word, and a missing number reports itself.

#include "common/Messages.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(StringTable, EveryNumberOfTheRangesHasAText)
{
    const std::pair<int, int> ranges[] = {{9001, 9007}, {10001, 10065}, {11001, 11007}, {12001, 12023}};
    // Both ends count, so 7 + 65 + 7 + 23 = 102 numbers are checked. HasText comes first because
    // LoadText reports a missing number in a message box, and this test installs no prompter to
    // answer one. Text 9001 is a single blank, which still passes as not empty.
    for (const auto& [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            EXPECT_TRUE(HasText(n) && !LoadText(n).isEmpty()) << n;
    // One number just below the first range and one just above the second, so a table that says
    // yes to everything would fail.
    EXPECT_FALSE(HasText(9000));
    EXPECT_FALSE(HasText(10066));
}

TEST(StringTable, KeyTextsWordForWord)
{
    struct Case {
        int number;
        const char* text;
    };
    // These are the raw texts as LoadText returns them. A doubled backslash before n in the source
    // is a backslash and an n in the table, not a line break, and <%> is still unfilled. Double
    // blanks are part of the wording, so tidying them here breaks the match.
    const Case cases[] = {
        {9001, " "},
        {9002, "This  field shows where an item is stored."},
        {10001, "There are <%> items in your database with an Action Date of today or earlier.  Click on the "
                "Reminders tab at the bottom of the Browser to view all pending action items."},
        {10007, "Please enter a valid date."},
        {10009, "Note: '[Files]RootPath=' has been set to '<%>' in ORVDESK.INI.  If you have modified the Orvane "
                "directories of your installation, this may be an incorrect setting."},
        {10023, "A sample database is available if you would like to see how The Orvane works when loaded with "
                "data.  To open the sample database, use the 'File|Open Existing Database...' menu option, and "
                "select the Sample.ovd database.\\n\\nTo return to your database, use the 'File|Open Existing "
                "Database...' menu again, and choose the Orvdesk.ovd database."},
        {10027, "The following error occurred while trying to update the database:\\n<%>\\nYou should close any "
                "other applications before you continue with The Orvane.\\n\\nDo you want to try to read the "
                "database again?\\nClick YES to try again, click NO to shut down The Orvane."},
        {10028, "Items removed (Tossed) by user;  kept in Trash Location until Trash is emptied."},
        {10032, "The log file has not yet been initialized.  No message logging can be done."},
        {10033, "Could not open Logging File '<%>'.  Make sure the [Files] LogFile= setting in <%> points to a "
                "valid file, and that the file is not already opened by another application."},
        {10049, "The database file could not be found at '<%>'.\\n\\nUse the 'File | Open Existing Database' menu "
                "to open another database, or use 'File | New | Create New Database' to open a new empty "
                "database."},
        {10062, "There is not a current search defined.  To create a search, use the Fast Find box on the toolbar "
                "or the 'Edit | Find' menu."},
        {11005, "The wizard did not finish successfully:\\n<%>\\n<%>."},
        {11007, "Unrecognized label size: !"},
        {12011, "Enter or select a date indicating when you want to review this Item.  Use the 'Reminders' tab "
                "on the browser to review these Action Dates."},
        {12023, "Check this box if you want to require confirmation for this transfer."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadText(c.number), QString::fromUtf8(c.text)) << c.number;
}

TEST(StringTable, SupportNoticeTakesThePhoneNumber)
{
    // The placeholder must come through loading unfilled, because the caller supplies the argument
    // afterwards.
    EXPECT_TRUE(LoadText(11001).contains(QLatin1String("<%>")));
    EXPECT_TRUE(LoadText(11001).contains(QLatin1String("technical support")));
}

TEST(StringTable, MissingNumberIsAnInternalErrorAndEmpty)
{
    // The program folder comes first: the report is also logged, and its audit.txt is read back
    // below.
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    // Without this queued answer the error box would itself fail the test as unexpected.
    p->expectMessage();
    // The caller gets an empty text and carries on; the error reaches the user only through the
    // box.
    EXPECT_EQ(LoadText(424242), QString());
    const auto box = p->last();
    EXPECT_EQ(box.title, QStringLiteral("Internal Error: Orvane"));
    // Only the end is compared, so whatever the box says before the blank line is free to change.
    EXPECT_TRUE(box.text.endsWith(QLatin1String("\n\nInvalid string resource requested: 424242")))
        << qPrintable(box.text);
    // The log entry joins "Internal Error: " straight to the reason, without the opening part of
    // the box text. A contains check is enough, as the entry starts with the current date and
    // time.
    EXPECT_TRUE(
        dir.read(QStringLiteral("audit.txt")).contains("Internal Error: Invalid string resource requested: 424242"));
}

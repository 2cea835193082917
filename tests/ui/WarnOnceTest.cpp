// The warn-once box: its key, "Off", and any value keeping it quiet.

#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(WarnOnceKey, UpToTheFirstLineFeedOrTabElseAllButTheLastCharacter)
{
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"First line.\nSecond\tthird", "First line."},
        {"Tab\tfirst\nthen line", "Tab"},
        {"One line only.", "One line only"},
        {"x", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WarnOnceKey(QString::fromUtf8(c.text)), QString::fromUtf8(c.key)) << c.text;
}

TEST(WarnOnce, TickingTheBoxTurnsTheWarningOffUntilTheKeyIsRemoved)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    const QString key = QStringLiteral(
        "A sample database is available if you would like to see how The Orvane works when loaded with data.  "
        "To open the sample database, use the 'File|Open Existing Database...' menu option, and select the "
        "Sample.ovd database.");

    p->expectWarnOnce(false);
    WarnOnce(10023);
    ASSERT_EQ(p->count(), 1);
    EXPECT_EQ(p->last().kind, ovtest::PromptKind::WarnOnce);
    EXPECT_EQ(p->last().title, QStringLiteral("The Orvane"));
    EXPECT_TRUE(p->last().text.startsWith(key + QStringLiteral("\n\nTo return")));
    EXPECT_EQ(ReadIni(QStringLiteral("Warnings"), key), QString());

    p->expectWarnOnce(true);
    WarnOnce(10023);
    EXPECT_EQ(ReadIni(QStringLiteral("Warnings"), key), QStringLiteral("Off"));

    WarnOnce(10023);   // off now: no prompt (an unexpected one would fail)
    EXPECT_EQ(p->count(), 2);

    WriteIni(QStringLiteral("Warnings"), key, QString());
    p->expectWarnOnce(false);
    WarnOnce(10023);
    EXPECT_EQ(p->count(), 3);
}

TEST(WarnOnce, AnyValueSilencesAndNoMarkersAreFilled)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    WriteIni(QStringLiteral("Warnings"), QStringLiteral("Careful with <%"), QStringLiteral("1"));
    WarnOnce(QStringLiteral("Careful with <%>"));
    EXPECT_EQ(p->count(), 0);

    p->expectWarnOnce(true);
    WarnOnce(QStringLiteral("Mind the gap.\\tReally <%>"));
    EXPECT_EQ(p->last().text, QStringLiteral("Mind the gap.\tReally <%>"));
    EXPECT_EQ(ReadIni(QStringLiteral("Warnings"), QStringLiteral("Mind the gap.")), QStringLiteral("Off"));
}

// The message boxes: texts, markers, escapes, titles, buttons and help.

#include "base/Err.h"
#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ov;
using ovtest::PromptKind;

namespace {

// GoogleTest builds a new fixture object for each test, so the folder and the prompter start
// afresh. The pending error and the splash hooks live outside the fixture and must be cleared by
// hand. The hooks can capture locals of a test body, so they may not stay installed after it.
class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override { dao::Err().Clear(); }
    void TearDown() override
    {
        dao::Err().Clear();
        setSplashHooks({}, {});
    }
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
};

} // namespace

// For a numbered message the number picks the text and also becomes the help context. The argument
// loses its outer blanks before it goes between the quotes, and the two characters \n in the
// stored text become a real line break.
TEST_F(MessagesTest, ShowMessageTrimsArgumentsConvertsEscapesAndOpensTheTextsHelp)
{
    p->expectMessage();
    ShowMessage(10049, {QStringLiteral("  /data/Orvdesk.ovd  ")});
    const auto box = p->last();
    EXPECT_EQ(box.title, QStringLiteral("Orvane"));
    EXPECT_EQ(box.icon, PromptIcon::Information);
    EXPECT_EQ(box.buttons, PromptButtons::Ok);
    EXPECT_EQ(box.helpContext, 10049);
    EXPECT_TRUE(box.bringToForeground);
    EXPECT_TRUE(box.text.startsWith(
        QStringLiteral("The database file could not be found at '/data/Orvdesk.ovd'.\n\nUse the 'File | Open")))
        << qPrintable(box.text);
    EXPECT_FALSE(box.text.contains(QLatin1String("\\n")));

    p->expectMessage();
    // A text given directly has no number to use for help, so the context falls back to 1.
    ShowMessage(QStringLiteral("A plain text"));
    EXPECT_EQ(p->last().helpContext, 1);
}

// Markers are filled from left to right. A third argument for two markers is dropped, and a marker
// without an argument stays visible. In the last case the search goes on behind the inserted
// "<%>", so 7 lands in the second marker; starting again from the front would give "a 7 b <%> c".
TEST_F(MessagesTest, MarkersAreFilledInTurnAndSurplusIsIgnored)
{
    struct Case {
        QVariantList args;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 2, 3}, "a 1 b 2 c"},
        {{QStringLiteral(" x ")}, "a x b <%> c"},
        {{}, "a <%> b <%> c"},
        {{QStringLiteral("<%>"), 7}, "a <%> b 7 c"}, // a marker inside an argument stays text
    };
    for (const Case& c : cases) {
        p->expectMessage();
        ShowMessage(QStringLiteral("a <%> b <%> c"), c.args);
        EXPECT_EQ(p->last().text, QString::fromUtf8(c.expected));
    }
}

// SubstituteArgs inserts arguments untouched, which matters where blanks are part of a quoted
// value. SubstituteTrimmedArgs strips them, and a number such as 5 is turned into text.
TEST_F(MessagesTest, SubstituteArgsKeepsBlanksAndEscapes)
{
    EXPECT_EQ(SubstituteArgs(QStringLiteral("WHERE x = '<%>'\\n"), {QStringLiteral(" a ")}),
              QStringLiteral("WHERE x = ' a '\\n"));
    EXPECT_EQ(SubstituteTrimmedArgs(QStringLiteral("<%>|<%>"), {QStringLiteral(" a "), 5}), QStringLiteral("a|5"));
}

TEST_F(MessagesTest, EscapesAreConvertedOnlyWhereTheBoxSaysSo)
{
    // The doubled backslashes make the text hold a backslash followed by a letter, not a line
    // break or a tab.
    const QString text = QStringLiteral("one\\ntwo\\tthree");
    struct Case {
        const char* routine;
        std::function<void()> call;
        ov::PromptButtons buttons;
        bool converted;
    };
    const Case cases[] = {
        {"ShowMessage", [&] { ShowMessage(text); }, PromptButtons::Ok, true},
        {"AskYesNo", [&] { AskYesNo(text); }, PromptButtons::YesNo, true},
        {"AskYesNoCancel", [&] { AskYesNoCancel(text); }, PromptButtons::YesNoCancel, false},
        {"AskOkCancel", [&] { AskOkCancel(text); }, PromptButtons::OkCancel, false},
    };
    for (const Case& c : cases) {
        // Cancel is queued even for boxes that have no such button. The answer is ignored here;
        // what counts is how the box was asked for.
        p->expectMessage(PromptAnswer::Cancel);
        c.call();
        const auto box = p->last();
        EXPECT_EQ(box.buttons, c.buttons) << c.routine;
        EXPECT_EQ(box.text, c.converted ? QStringLiteral("one\ntwo\tthree") : text) << c.routine;
        if (c.buttons != PromptButtons::Ok) {
            EXPECT_EQ(box.icon, PromptIcon::Question) << c.routine;
        }
    }
}

// Answers are handed out in the order they were queued, so the four calls must run in this order.
// A numbered question does not pass its number on as help context as ShowMessage does: 10050 gives
// -1.
TEST_F(MessagesTest, QuestionsReturnTheAnswer)
{
    p->expectMessage(PromptAnswer::Yes);
    p->expectMessage(PromptAnswer::No);
    p->expectMessage(PromptAnswer::Cancel);
    p->expectMessage(PromptAnswer::Ok);
    EXPECT_EQ(AskYesNo(10050), PromptAnswer::Yes);
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("Save?")), PromptAnswer::No);
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("Save?")), PromptAnswer::Cancel);
    EXPECT_EQ(AskOkCancel(QStringLiteral("Go on?")), PromptAnswer::Ok);
    EXPECT_EQ(p->prompts()[0].helpContext, -1);
}

// ErrorMessage adds a blank line, "Error: " with the number, and the description on the next line,
// both taken from dao::Err() at the time of the call. The error must therefore still be pending
// when the box is opened.
TEST_F(MessagesTest, ErrorMessageAddsThePendingError)
{
    dao::Err().Raise(3343, QStringLiteral("Unrecognized database format."));
    p->expectMessage();
    ErrorMessage(10041);
    EXPECT_EQ(p->last().text, QStringLiteral("An error occurred while trying to export your data.\n\nError: 3343\n"
                                             "Unrecognized database format."));
    EXPECT_EQ(p->last().helpContext, -1);

    // With no error pending the tail is still added, with number 0 and an empty description. The
    // argument is trimmed, but the \n written in the text stays as two characters, so it stands
    // right before the real blank line.
    dao::Err().Clear();
    p->expectMessage();
    ErrorMessage(QStringLiteral("No luck with <%>\\n"), {QStringLiteral(" it ")});
    EXPECT_EQ(p->last().text, QStringLiteral("No luck with it\\n\n\nError: 0\n"));
}

// The box text is built from three parts separated by blank lines: notice 11001 with the support
// phone filled in, message 11005 with its arguments, and the pending error.
TEST_F(MessagesTest, InternalErrorHeadsWithTheSupportNoticeAndLogs)
{
    // No path is given, so this goes to the default settings file, where InternalError looks up
    // the phone number for the notice.
    WriteIni(QStringLiteral("AppOptions"), QStringLiteral("SupportPhone"), QStringLiteral("555-0100"));
    dao::Err().Raise(3061, QStringLiteral("Too few parameters."));
    p->expectMessage();
    // The argument has blanks but no full stop. The one after "parameters" in the message comes
    // from the stored text, while the one in the error tail belongs to the raised description.
    InternalError(11005, {3061, QStringLiteral(" Too few parameters ")});
    const auto box = p->last();
    EXPECT_EQ(box.title, QStringLiteral("Internal Error: Orvane"));
    EXPECT_EQ(box.helpContext, 11005);
    const QString notice = SubstituteArgs(LoadText(11001), {QStringLiteral("555-0100")});
    EXPECT_EQ(box.text, notice
                            + QStringLiteral("\n\nThe wizard did not finish successfully:\n3061\nToo few parameters."
                                             "\n\nError: 3061\nToo few parameters."));
    // The log gets the message part alone: the entry starts with "Internal Error: " right after
    // the comma and ends before the notice or the error tail could follow.
    const QByteArray log = dir.read(QStringLiteral("audit.txt"));
    // The line breaks of the entry are escaped, so it stays one line.
    EXPECT_TRUE(
        log.contains(",Internal Error: The wizard did not finish successfully:\\n3061\\nToo few parameters.\r\n"))
        << log.constData();
}

// The flag is rewritten in the file on each pass with no reload in between, so a value remembered
// from an earlier call would fail here. The text "yes" counts as on, whereas LoadOptions treats it
// as no number and uses the default.
TEST_F(MessagesTest, DebugMessagesFollowTheFlagReadEachTime)
{
    struct Case {
        const char* flag;
        bool shown;
    };
    const Case cases[] = {{"", false}, {"0", false}, {"-1", true}, {"yes", true}};
    for (const Case& c : cases) {
        WriteIni(QStringLiteral("AppOptions"), QStringLiteral("DebugFlag"), QString::fromLatin1(c.flag));
        EXPECT_EQ(DebugFlagSet(), c.shown) << c.flag;
        if (c.shown)
            p->expectMessage();
        // The prompter collects boxes over the whole loop, so the count is compared with its value
        // just before the call.
        const int before = p->count();
        DebugMessage(QStringLiteral("value <%>\\n"), {QStringLiteral(" 5 ")});
        ASSERT_EQ(p->count(), before + (c.shown ? 1 : 0)) << c.flag;
        if (c.shown) {
            EXPECT_EQ(p->last().title, QStringLiteral("Orvane Debug Message"));
            EXPECT_EQ(p->last().text, QStringLiteral("value 5\\n"));
        }
    }
}

TEST_F(MessagesTest, TheSplashIsHiddenForTheBox)
{
    bool splashShown = true;
    QStringList events;
    // The hide hook returns whether the splash was up, and the show hook puts it back. Both work
    // on locals captured by reference, which is why TearDown has to remove them.
    setSplashHooks(
        [&] {
            events << QStringLiteral("hide");
            const bool was = splashShown;
            splashShown = false;
            return was;
        },
        [&] {
            events << QStringLiteral("show");
            splashShown = true;
        });

    p->expectMessage();
    ShowMessage(10034);
    EXPECT_EQ(events, QStringList({QStringLiteral("hide"), QStringLiteral("show")}));
    EXPECT_TRUE(splashShown);

    // ErrorMessage hides the splash and leaves it hidden, unlike ShowMessage, which brings it back
    // after the box.
    events.clear();
    p->expectMessage();
    ErrorMessage(10034);
    EXPECT_EQ(events, QStringList({QStringLiteral("hide")}));
    EXPECT_FALSE(splashShown);

    // The splash is already down from the step before, yet the hide hook is called again. No
    // expectation is queued, as no box may open.
    events.clear();
    DebugMessage(QStringLiteral("not shown")); // flag off: no box, the splash still goes
    EXPECT_EQ(events, QStringList({QStringLiteral("hide")}));
}

TEST_F(MessagesTest, StatusTextAndHelpGoThroughTheirHooks)
{
    QString panel;
    // The hook writes to a local, so it is taken out again below before that local goes away.
    setStatusTextHook([&](const QString& t) { panel = t; });
    ShowStatusText(QStringLiteral("Reading <%>\\n"), {QStringLiteral("  file  ")});
    EXPECT_EQ(panel, QStringLiteral("Reading file\\n"));
    EXPECT_EQ(StatusText(), panel);
    // Text 9001 is a single blank, which still reaches the hook and so overwrites the previous
    // status.
    ShowStatusText(9001);
    EXPECT_EQ(panel, QStringLiteral(" "));
    setStatusTextHook({});

    ShowHelp(1, 5); // nothing installed: nothing happens
    // The call above is dropped, not kept for later: the list compared at the end has no entry for
    // context 5.
    QList<std::pair<int, int>> calls;
    int closed = 0;
    setHelpHandlers([&](int command, int context) { calls.append({command, context}); }, [&] { ++closed; });
    ShowHelp(1, 10049);
    // A missing context is passed on as 0. Text is converted to a number, so "55" gives 55 and
    // "abc", which is none, gives 0.
    ShowHelp(3);
    ShowHelp(1, QStringLiteral("abc"));
    ShowHelp(1, QStringLiteral("55"));
    CloseHelp();
    setHelpHandlers({}, {});
    EXPECT_EQ(calls, (QList<std::pair<int, int>>{{1, 10049}, {3, 0}, {1, 0}, {1, 55}}));
    EXPECT_EQ(closed, 1);
}

namespace {

// Notes the Find dialog's topmost state each time the box comes and goes.
class TopmostProbe : public ovtest::ScriptedPrompter {
public:
    // Filled by the hook for as long as it is installed, so it covers the time before and after
    // the box.
    QList<bool> calls;
    QList<bool> callsBeforeBox;
    PromptAnswer message(const MessagePrompt& prompt) override
    {
        // The copy is taken at the moment the box opens, which separates the calls made before it
        // from those made after it.
        callsBeforeBox = calls;
        return ScriptedPrompter::message(prompt);
    }
};

} // namespace

// The dialog must lose its topmost state before the box opens and get it back afterwards: the copy
// holds false alone, the full list false and then true. The probe takes the place of the usual
// prompter, so the fixture above is not used.
TEST(MessageWindows, AnOpenFindDialogStepsBackForTheBox)
{
    ovtest::TestProgramDir dir;
    TopmostProbe probe;
    installPrompter(&probe);
    setFindDialogHook([&](bool topmost) { probe.calls << topmost; });
    probe.expectMessage();
    ShowMessage(10030);
    // The hook and the installed prompter both refer to the local probe, so they are removed
    // before it is destroyed.
    setFindDialogHook({});
    installPrompter(nullptr);

    EXPECT_EQ(probe.callsBeforeBox, QList<bool>{false});
    EXPECT_EQ(probe.calls, (QList<bool>{false, true}));
}

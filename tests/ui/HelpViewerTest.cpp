// The help window: the page for a context number, the contents for command 3
// and for numbers without a page, reached through ShowHelp and CloseHelp.

#include "common/Messages.h"
#include "ui/HelpTopics.h"
#include "ui/HelpViewer.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QRegularExpression>
#include <QTextBrowser>

namespace {

// Cuts the URL down to its last path segment, so the expectations hold whatever scheme and
// directory the topic URL carries.
QString pageOf(const QUrl& url)
{
    return url.fileName();
}

TEST(HelpTopics, RequestsFindTheirPages)
{
    struct Case {
        int command, context;
        const char* page;
    };
    const Case cases[] = {
        {1, 55, "about.html"}, // splash and About box
        {1, 47, "settings.html"}, // User Preferences
        {1, ov::kHelpMainWindow, "mainwindow.html"},
        {1, ov::kHelpDatabases, "databases.html"},
        {1, 10049, "databases.html"}, // the last database has gone
        {1, 10009, "settings.html"},
        {1, 10001, "messages.html"},
        {1, 10065, "messages.html"},
        {1, 11003, "messages.html"}, // an internal error
        {1, 1, "messages.html"}, // a box with a plain text
        {1, 13501, "messages.html"}, // the warn-once box
        {3, 55, "contents.html"}, // the contents, whatever the context
        {3, 0, "contents.html"},
        {1, 0, "contents.html"}, // a missing or non-numeric context
        {1, 10066, "contents.html"}, // numbers without a page
        {1, 424242, "contents.html"},
        {1, -5, "contents.html"},
        {2, 55, "contents.html"}, // commands other than a topic
    };
    for (const Case& c : cases) {
        // The rows share one expectation, so the trace is what tells in a failure which command
        // and context went wrong.
        SCOPED_TRACE(testing::Message() << c.command << ", " << c.context);
        EXPECT_EQ(pageOf(ov::helpTopicUrl(c.command, c.context)), c.page);
    }
}

TEST(HelpTopics, EveryPageHasATitleAndItsLinksLeadToPages)
{
    // QStringList compares element by element, so the order counts as well: a page added to the
    // help needs its name at the same place in this list.
    const QStringList pages = ov::helpPageFiles();
    EXPECT_EQ(pages, (QStringList{"about.html", "contents.html", "databases.html", "mainwindow.html", "messages.html",
                                  "settings.html"}));
    // Capture 1 is the text between the quotes. It must equal a page's file name in full, so a
    // link such as "messages.html#top" or one to an outside address would fail the check below.
    const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        QFile f(QStringLiteral(":/ov/help/") + page);
        // A page that is listed but cannot be opened ends the test here, since the title and link
        // checks would have nothing to read.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The + asks for at least one character, so an empty title element fails too.
        EXPECT_TRUE(html.contains(QRegularExpression("<title>[^<]+</title>")));
        for (auto it = href.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(pages.contains(target)) << "broken link " << target.toStdString();
        }
    }
    // Every page the map names exists.
    for (int context : {1, 20, 21, 47, 55, 10009, 10049, 10030, 13501, 0})
        EXPECT_TRUE(pages.contains(ov::helpTopicFile(context))) << context;
}

// Installs the help viewer before each test and takes it out again afterwards, because the
// handlers are global and would reach into the next test.
class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override { ov::installHelpViewer(); }
    void TearDown() override
    {
        // The window is closed while the viewer's handlers are still in place; emptying them comes
        // second.
        ov::CloseHelp();
        ov::setHelpHandlers({}, {});
    }
    // As a member it is built before SetUp and destroyed after TearDown, so the directory still
    // exists when CloseHelp closes the last window.
    ovtest::TestProgramDir m_dir; // the window remembers its place here
};

TEST_F(HelpViewerTest, ShowHelpOpensTheTopicOfAKnownNumber)
{
    // Installing the viewer creates no window; the first request does.
    EXPECT_EQ(ov::helpViewerWindow(), nullptr);
    ov::ShowHelp(ov::kHelpCommandContext, 55);
    ov::HelpViewer* viewer = ov::helpViewerWindow();
    // The pointer is used from here on, so a missing window has to end the test.
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(viewer->isVisible());
    EXPECT_EQ(pageOf(viewer->currentTopic()), "about.html");
    EXPECT_EQ(viewer->currentTitle(), "The start-up picture and the About box");
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("About Orvane"));
    EXPECT_TRUE(viewer->windowTitle().contains("About box"));
    // A screen reader names the page after its topic.
    QAccessibleInterface* page = QAccessible::queryAccessibleInterface(viewer->browser());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->text(QAccessible::Name), viewer->currentTitle());

    // A second request reuses the window.
    ov::ShowHelp(ov::kHelpCommandContext, QVariant(47));
    // The same pointer as before, so the browser and its accessible interface fetched above are
    // still the ones in use.
    EXPECT_EQ(ov::helpViewerWindow(), viewer);
    EXPECT_EQ(pageOf(viewer->currentTopic()), "settings.html");
    EXPECT_FALSE(viewer->currentTitle().isEmpty());
    // The interface was obtained while about.html was showing. It has to give the new title now,
    // so the name must follow the page and not stay as it was first set.
    EXPECT_EQ(page->text(QAccessible::Name), viewer->currentTitle());
}

TEST_F(HelpViewerTest, ContentsForCommandThreeAndUnknownNumbers)
{
    struct Case {
        int command;
        // A QVariant and not an int, so that a row can pass no context at all or a text that is no
        // number.
        QVariant context;
    };
    const Case cases[] = {
        {ov::kHelpCommandContents, QVariant()}, {ov::kHelpCommandContents, 55},
        {ov::kHelpCommandContext, 98765},       {ov::kHelpCommandContext, QVariant("not a number")},
        {ov::kHelpCommandContext, QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << ", " << c.context.toString().toStdString());
        // From the second row on, contents.html is already showing from the row before, and a
        // ShowHelp that did nothing would pass unnoticed.
        ov::ShowHelp(ov::kHelpCommandContext, 55); // start somewhere else
        ov::ShowHelp(c.command, c.context);
        ASSERT_NE(ov::helpViewerWindow(), nullptr);
        EXPECT_EQ(pageOf(ov::helpViewerWindow()->currentTopic()), "contents.html");
        EXPECT_TRUE(ov::helpViewerWindow()->browser()->toPlainText().contains("Orvane Help"));
    }
}

TEST_F(HelpViewerTest, CloseHelpClosesTheWindow)
{
    ov::CloseHelp(); // nothing open: nothing happens
    ov::ShowHelp(ov::kHelpCommandContents);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    ov::CloseHelp();
    // The window is gone as soon as CloseHelp returns, without a turn of the event loop.
    EXPECT_EQ(ov::helpViewerWindow(), nullptr);
    // Closed by the user: the next request opens a new window.
    ov::ShowHelp(ov::kHelpCommandContents);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    ov::helpViewerWindow()->close();
    // Deferred deletions wait for an event loop, and none runs in this test, so they are delivered
    // by hand. After that helpViewerWindow must give null and not the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ov::helpViewerWindow(), nullptr);
    // Asks for a page other than the contents shown before the close, so the answer has to come
    // from this request.
    ov::ShowHelp(ov::kHelpCommandContext, 55);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    EXPECT_EQ(pageOf(ov::helpViewerWindow()->currentTopic()), "about.html");
}

TEST_F(HelpViewerTest, RemembersItsPlaceBetweenOpenings)
{
    ov::ShowHelp(ov::kHelpCommandContents);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    ov::helpViewerWindow()->resize(420, 380);
    ov::helpViewerWindow()->move(70, 50);
    ov::CloseHelp();
    // The file is read right after CloseHelp, so the place must have been written by the time the
    // call returns.
    const QByteArray ini = m_dir.read("orvdesk.ini");
    EXPECT_TRUE(ini.contains("[Orvane Help]")) << ini.toStdString();
    ov::ShowHelp(ov::kHelpCommandContents);
    ASSERT_NE(ov::helpViewerWindow(), nullptr);
    // The size is compared and not the position, although both were changed above.
    EXPECT_EQ(ov::helpViewerWindow()->size(), QSize(420, 380));
}

TEST_F(HelpViewerTest, LinksMoveBetweenPages)
{
    ov::ShowHelp(ov::kHelpCommandContents);
    ov::HelpViewer* viewer = ov::helpViewerWindow();
    ASSERT_NE(viewer, nullptr);
    // A relative address is resolved against the page being shown, as it is for a link inside that
    // page.
    viewer->browser()->setSource(QUrl("databases.html"));
    EXPECT_EQ(pageOf(viewer->currentTopic()), "databases.html");
    EXPECT_TRUE(viewer->browser()->toPlainText().contains("Creating a new database"));
    viewer->browser()->backward();
    // The contents page opened by ShowHelp is the history entry that backward returns to.
    // currentTopic follows the browser, not the last page asked for through ShowHelp.
    EXPECT_EQ(pageOf(viewer->currentTopic()), "contents.html");
}

} // namespace

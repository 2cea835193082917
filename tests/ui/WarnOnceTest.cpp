// The warn-once box: its key, "Off", and any value keeping it quiet; what
// assistive technology is told of it.

#include "common/Messages.h"
#include "common/Settings.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "ui/QtPrompter.h"
#include "ui/WarnOnceDialog.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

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

    WarnOnce(10023); // off now: no prompt (an unexpected one would fail)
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

namespace {

// The events the program hands to assistive technology while a test
// listens in place of the platform's bridge.
std::vector<std::pair<QObject*, QAccessible::Event>>& heardEvents()
{
    static std::vector<std::pair<QObject*, QAccessible::Event>> events;
    return events;
}

void hear(QAccessibleEvent* event)
{
    heardEvents().emplace_back(event->object(), event->type());
}

class AccessibilityListener {
public:
    AccessibilityListener() : m_previous(QAccessible::installUpdateHandler(&hear)) { heardEvents().clear(); }
    ~AccessibilityListener() { QAccessible::installUpdateHandler(m_previous); }
    AccessibilityListener(const AccessibilityListener&) = delete;
    AccessibilityListener& operator=(const AccessibilityListener&) = delete;
    int alertsFor(const QObject* object) const
    {
        int n = 0;
        for (const auto& [source, type] : heardEvents())
            n += source == object && type == QAccessible::Alert;
        return n;
    }

private:
    QAccessible::UpdateHandler m_previous;
};

const QString kCaption = QStringLiteral("The Orvane");
const QString kWarning = QStringLiteral("Only five location tabs are shown at once.");

} // namespace

// A screen reader is told of the box what it is told of a message box: an
// alert, named by its caption, the warning its value.
TEST(WarnOnce, TheBoxIsAnAlert)
{
    ov::QtPrompter prompter;
    ovtest::ModalDriver<ov::WarnOnceDialog> driver([&](ov::WarnOnceDialog& box) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&box);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::AlertMessage);
        EXPECT_EQ(iface->text(QAccessible::Name), kCaption);
        EXPECT_EQ(iface->text(QAccessible::Value), kWarning);
        box.okButton()->click();
    });
    prompter.warnOnce({kCaption, kWarning});
    EXPECT_TRUE(driver.done());
}

// The alert is announced once, when the box shows. Qt hands such events on
// only while assistive technology runs, which the offscreen platform never
// has: tests/ui/run-under-atspi.sh runs this under xcb with an AT-SPI bus.
TEST(WarnOnce, TheAlertIsAnnouncedWhenTheBoxShows)
{
    const bool active = QGuiApplication::platformName() != QLatin1String("offscreen")
                        && QTest::qWaitFor([] { return QAccessible::isActive(); }, 3000);
    if (!active) {
        if (qEnvironmentVariableIsSet("OV_REQUIRE_ACCESSIBILITY"))
            FAIL() << "Qt did not find the assistive technology bus";
        GTEST_SKIP() << "no assistive technology here (tests/ui/run-under-atspi.sh provides it)";
    }
    AccessibilityListener listener;
    int alertsBeforeShown = -1, alertsWhenShown = -1;
    {
        ov::WarnOnceDialog hidden(kCaption, QStringLiteral("Not shown."));
        alertsBeforeShown = listener.alertsFor(&hidden);
    }
    ov::QtPrompter prompter;
    ovtest::ModalDriver<ov::WarnOnceDialog> driver([&](ov::WarnOnceDialog& box) {
        alertsWhenShown = listener.alertsFor(&box);
        box.okButton()->click();
    });
    prompter.warnOnce({kCaption, kWarning});
    EXPECT_TRUE(driver.done());
    EXPECT_EQ(alertsBeforeShown, 0);
    EXPECT_EQ(alertsWhenShown, 1);
}

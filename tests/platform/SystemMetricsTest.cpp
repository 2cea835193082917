/*
 * Checks the screen measures against the values Qt reports for the primary screen, so the
 * expectations hold at whatever resolution the tests run. The metrics are held for the whole
 * process and can be overridden, which is why their test resets them before and after. The
 * slow-machine indicator is read anew from the environment on each call.
 */
#include "platform/SystemMetrics.h"

#include "TestSupport.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {

using ov::SystemMetric;
using ov::test::ScopedEnv;

TEST(SystemMetrics, TwipsFollowTheScreensLogicalDpi)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // An inch has 1440 twips, so twips per pixel times pixels per inch must give 1440: at 96 dpi,
    // 15 times 96.
    EXPECT_DOUBLE_EQ(ov::screen::twipsPerPixelX() * screen->logicalDotsPerInchX(), 1440.0);
    EXPECT_DOUBLE_EQ(ov::screen::twipsPerPixelY() * screen->logicalDotsPerInchY(), 1440.0);

    EXPECT_EQ(ov::screen::screenWidthPixels(), screen->geometry().width());
    EXPECT_EQ(ov::screen::screenHeightPixels(), screen->geometry().height());
    // Pixels -> twips -> pixels comes back whole (the resolution check
    // compares exactly this against the stored values).
    EXPECT_EQ(std::lround(ov::screen::screenWidthTwips() / ov::screen::twipsPerPixelX()),
              ov::screen::screenWidthPixels());
    EXPECT_EQ(std::lround(ov::screen::screenHeightTwips() / ov::screen::twipsPerPixelY()),
              ov::screen::screenHeightPixels());
    EXPECT_GT(ov::screen::screenColorDepth(), 0);
}

TEST(SystemMetrics, Conversions)
{
    const double tx = ov::screen::twipsPerPixelX();
    const double ty = ov::screen::twipsPerPixelY();
    EXPECT_EQ(ov::screen::pixelsToTwipsX(10), std::lround(10 * tx));
    EXPECT_EQ(ov::screen::pixelsToTwipsY(10), std::lround(10 * ty));
    EXPECT_EQ(ov::screen::twipsToPixelsX(1440), std::lround(1440 / tx)); // one inch
    EXPECT_EQ(ov::screen::twipsToPixelsY(1440), std::lround(1440 / ty));
    // At 96 dpi 123 pixels are 1845 twips, and 1845 / 15 is 123 again.
    EXPECT_EQ(ov::screen::twipsToPixelsX(ov::screen::pixelsToTwipsX(123)), 123);
}

TEST(SystemMetrics, ClassicSizesScaleWithDpiAndCanBeReplaced)
{
    ov::resetSystemMetrics();
    const double scale = ov::screen::logicalDpiY() / 96.0;
    // Heights follow the vertical dpi and widths the horizontal one. At 144 dpi the scale is 1.5,
    // so 18 becomes 27, and 19 becomes 28.5, which lround takes to 29.
    EXPECT_EQ(ov::systemMetric(SystemMetric::CaptionHeight), std::lround(18 * scale));
    EXPECT_EQ(ov::systemMetric(SystemMetric::MenuBarHeight), std::lround(19 * scale));
    EXPECT_EQ(ov::systemMetric(SystemMetric::DialogFrameWidth), std::lround(3 * ov::screen::logicalDpiX() / 96.0));
    EXPECT_EQ(ov::systemMetric(SystemMetric::VerticalScrollBarWidth),
              std::lround(16 * ov::screen::logicalDpiX() / 96.0));

    ov::setSystemMetric(SystemMetric::CaptionHeight, 23);
    EXPECT_EQ(ov::systemMetric(SystemMetric::CaptionHeight), 23);
    EXPECT_EQ(ov::systemMetric(SystemMetric::MenuBarHeight), std::lround(19 * scale)); // others untouched
    // A negative value removes the override instead of being stored as a size.
    ov::setSystemMetric(SystemMetric::CaptionHeight, -1); // back to the default
    EXPECT_EQ(ov::systemMetric(SystemMetric::CaptionHeight), std::lround(18 * scale));

    ov::setSystemMetric(SystemMetric::MenuBarHeight, 30);
    ov::resetSystemMetrics();
    EXPECT_EQ(ov::systemMetric(SystemMetric::MenuBarHeight), std::lround(19 * scale));
}

TEST(SystemMetrics, SlowMachineIndicator)
{
    {
        // Set only so that the destructor restores the caller's value; the next line then makes
        // the variable truly absent.
        ScopedEnv env("OV_SLOW_MACHINE", QByteArray());
        qunsetenv("OV_SLOW_MACHINE");
        EXPECT_EQ(ov::slowMachineIndicator(), 0);
    }
    struct Case {
        const char* value;
        int expected;
    };
    // Text that is not a number counts as 0, the same as no setting.
    const Case cases[] = {{"1", 1}, {"2", 2}, {"4", 4}, {"0", 0}, {"fast", 0}, {"", 0}};
    for (const Case& c : cases) {
        ScopedEnv env("OV_SLOW_MACHINE", c.value);
        EXPECT_EQ(ov::slowMachineIndicator(), c.expected) << c.value;
    }
}

} // namespace

// What the widgets install for the layers below them: the Qt sound player
// and the caption height of the style.

#include "common/EventSound.h"
#include "common/ScreenUnits.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"
#include "ui/WidgetServices.h"

#include <QApplication>
#include <QStyle>

#include <gtest/gtest.h>

using namespace ov;

TEST(WidgetServices, TheQtPlayerTakesABrokenFileSilently)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p;
    // From here on event sounds go to the Qt player, a global setting that the last line takes
    // back for later tests.
    InstallWidgetServices();
    ASSERT_TRUE(dir.write(QStringLiteral("bad.wav"), QByteArray("not a wave file")));
    WriteIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds"), QStringLiteral("-1"));
    WriteIni(QStringLiteral("Sounds"), QStringLiteral("UpdateField"), dir.filePath(QStringLiteral("bad.wav")));
    PlayEventSound(QStringLiteral("UpdateField"));
    PlayEventSound(QStringLiteral("UpdateField")); // cuts off the first
    // A file that cannot be played must not raise a message box.
    EXPECT_EQ(p->count(), 0);
    setDefaultEventSoundPlayer({});
}

TEST(WidgetServices, CaptionHeightComesFromTheStyleOnceInstalled)
{
    // Without a source the height falls back to 18 pixels, which is checked before the style is
    // asked.
    setCaptionHeightSource({});
    EXPECT_EQ(captionHeightPixels(), 18);
    InstallWidgetServices();
    const int styled = QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A style may report zero or less for its title bar; then the same 18 has to come back.
    EXPECT_EQ(captionHeightPixels(), styled > 0 ? styled : 18);
    setCaptionHeightSource({});
    setDefaultEventSoundPlayer({});
}

// Event sounds: played only when PlaySounds is -1 and the event names a file.

#include "common/EventSound.h"
#include "common/Settings.h"
#include "support/ScriptedPrompter.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace ov;

TEST(EventSound, PlaysOnlyWhatTheSettingsAllowAndNeverComplains)
{
    ovtest::TestProgramDir dir;
    ovtest::ScopedPrompter p; // any box would fail the test
    const QString boing = dir.filePath(QStringLiteral("boing.wav"));
    // The file only has to exist; the replaced player records the path and never decodes the
    // content.
    ASSERT_TRUE(dir.write(QStringLiteral("boing.wav"), QByteArray("RIFF")));
    QStringList played;
    // The lambda holds a reference to the local list, so the player has to be removed before this
    // test returns.
    setEventSoundPlayer([&](const QString& path) { played << path; });

    struct Case {
        const char* playSounds;
        const char* key;
        QString value;
        const char* event;
        bool plays;
    };
    // Key and event name match without regard to case: an entry under Toss serves the event TOSS.
    // An empty entry or a missing file is silent.
    const Case cases[] = {
        {"-1", "TOSS", QString(), "TOSS", false},
        {"-1", "Toss", boing, "TOSS", true},
        {"0", "Toss", boing, "TOSS", false},
        {"1", "Toss", boing, "TOSS", false},
        {"yes", "Toss", boing, "TOSS", false},
        {" -1 ", "EmptyTrash", dir.filePath(QStringLiteral("missing.wav")), "EMPTYTRASH", false},
        {"-1", "StartUp", boing, "STARTUP", true},
    };
    for (const Case& c : cases) {
        // Starting without an INI file keeps a sound entry of an earlier case from answering for
        // this one.
        QFile::remove(dir.iniFile());
        WriteIni(QStringLiteral("AppOptions"), QStringLiteral("PlaySounds"), QString::fromLatin1(c.playSounds));
        WriteIni(QStringLiteral("Sounds"), QString::fromLatin1(c.key), c.value);
        played.clear();
        PlayEventSound(QString::fromLatin1(c.event));
        EXPECT_EQ(played.size(), c.plays ? 1 : 0) << c.playSounds << " " << c.key;
        if (c.plays) {
            // value(0) yields an empty string on an empty list, so a sound that was not played
            // fails the check instead of stopping the program.
            EXPECT_EQ(played.value(0), boing);
        }
    }
    setEventSoundPlayer({});
    EXPECT_EQ(p->count(), 0);
}

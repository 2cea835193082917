// The clip and narration players over Qt Multimedia itself, on a clip and a
// narration of one second made for the test.

#include "guidance/clsVideo.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVideoWidget>
#include <gtest/gtest.h>

namespace {

// Has ffmpeg write one second of a 440 Hz tone, with a moving test picture when video is set. No
// output format is given, so ffmpeg picks the container from the extension of path.
// QProcess::execute gives a negative value when the program cannot start or crashes, so those
// cases return false just as a non-zero exit does.
bool makeClip(const QString& path, bool video)
{
    QStringList args = {"-loglevel", "error", "-y"};
    if (video)
        args << "-f"
             << "lavfi"
             << "-i"
             << "testsrc=size=320x240:rate=10";
    // Both generated sources are endless. The -t stands after the inputs, so it limits the output
    // and cuts sound and picture alike at 1 second.
    args << "-f"
         << "lavfi"
         << "-i"
         << "sine=frequency=440:sample_rate=22050"
         << "-t"
         << "1";
    if (video)
        args << "-c:v"
             << "mjpeg";
    args << "-c:a"
         << "pcm_s16le" << path;
    return QProcess::execute("ffmpeg", args) == 0;
}

TEST(MediaControl, QtMultimediaOpensOurClipsAndRefusesAMissingOne)
{
    if (QStandardPaths::findExecutable("ffmpeg").isEmpty())
        GTEST_SKIP() << "ffmpeg is not installed (scripts/setup installs it)";
    // Declared before the players, so it is destroyed after them and the files outlast whatever
    // has them open.
    QTemporaryDir dir;
    const QString clip = dir.filePath("1_M1.AVI");
    const QString narration = dir.filePath("2_T1.WAV");
    ASSERT_TRUE(makeClip(clip, true));
    ASSERT_TRUE(makeClip(narration, false));

    QVideoWidget window;
    ov::clsVideo video(&window);
    ASSERT_TRUE(video.OpenVideo(clip)) << video.errorText().toStdString();
    // Lengths are in milliseconds. The tolerance of 150 leaves room for one picture more or less,
    // which lasts 100 ms at 10 frames a second.
    EXPECT_NEAR(double(video.length()), 1000.0, 150.0);
    video.CloseVideo();
    EXPECT_FALSE(video.isOpen());

    ov::clsAudio audio;
    ASSERT_TRUE(audio.OpenAudio(narration)) << audio.errorText().toStdString();
    EXPECT_NEAR(double(audio.length()), 1000.0, 150.0);
    audio.CloseAudio();

    // A refusal must come back as well as be right: a player that waited without limit for a
    // missing file would hold up the program. The same video object is used again after
    // CloseVideo.
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(video.OpenVideo(dir.filePath("missing.AVI")));
    EXPECT_TRUE(video.bError);
    EXPECT_FALSE(video.errorText().isEmpty());
    EXPECT_LT(t.elapsed(), 6000);
}

} // namespace

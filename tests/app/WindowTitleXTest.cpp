// orvdesk under a real X server (the offscreen platform neither formats
// titles nor stacks windows): the title a window gives is the title the
// window system gets, with no application name appended, and being brought
// forward by a later instance never buries the box the user must answer.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(OV_TEST_PROGRAM_DIR "/orvdesk");

// The names of every window on the display, as xwininfo lists them.
QStringList windowNames(const QString& display)
{
    QProcess p;
    p.start(QStringLiteral("xwininfo"),
            {QStringLiteral("-display"), display, QStringLiteral("-root"), QStringLiteral("-tree")});
    p.waitForFinished(10000);
    QStringList names;
    static const QRegularExpression quoted(QStringLiteral("0x[0-9a-f]+ \"(.*)\": \\("));
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = quoted.match(line);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

TEST(OrvdeskUnderX, TitlesAreShownAsGivenAndAQuestionStaysOnTop)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "needs Xvfb and xwininfo";

    // The server picks a free display and names it on its standard output.
    QProcess server;
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    QByteArray number;
    QElapsedTimer t;
    t.start();
    while (!number.contains('\n') && t.elapsed() < 20000) {
        server.waitForReadyRead(200);
        number += server.readAllStandardOutput();
    }
    ASSERT_TRUE(number.contains('\n')) << "Xvfb named no display";
    const QString display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    QTemporaryDir programDir, runtimeDir, workDir;
    {
        QFile ini(programDir.filePath(QStringLiteral("orvdesk.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(
            "[StartUp]\nFirstTime=2026-01-01 10:00:00\n[Files]\nRootPath=/tmp\n[AppOptions]\nSkipOpenRepair=-1\n");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("OV_PROGRAM_DIR"), programDir.path());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
    env.insert(QStringLiteral("OV_SECRET_STORE"), QStringLiteral("none"));

    // libxkbcommon-x11 reads its key names with strndup past their end,
    // which ASan's strict string checks take for an overflow of ours.
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));

    QProcess make;
    QProcessEnvironment offscreen = env;
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    make.setProcessEnvironment(offscreen);
    make.setWorkingDirectory(workDir.path());
    make.start(kProgram, {QStringLiteral("/MakeEmpty")});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();

    // An empty database: the program shows its main window (and then waits
    // at the question about setting up locations).
    QProcess program;
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workDir.path());
    program.start(kProgram, {QDir(workDir.path()).filePath(QStringLiteral("empty.ovd"))});
    ASSERT_TRUE(program.waitForStarted(10000));
    QStringList names;
    t.restart();
    const auto ours = [&names] { return names.filter(QStringLiteral("Orvane - empty.ovd")).value(0); };
    while (ours().isEmpty() && t.elapsed() < 60000 && program.state() == QProcess::Running) {
        QThread::msleep(250);
        names = windowNames(display);
    }
    EXPECT_EQ(ours(), QStringLiteral("Orvane - empty.ovd")) << qPrintable(names.join(QLatin1Char('|')));

    // A later instance brings the program forward: the question the user
    // has still to answer stays above the main window (xwininfo lists the
    // topmost window first).
    while (!names.contains(QStringLiteral("Orvane")) && t.elapsed() < 60000) {
        QThread::msleep(250);
        names = windowNames(display);
    }
    ASSERT_TRUE(names.contains(QStringLiteral("Orvane"))) << qPrintable(names.join(QLatin1Char('|')));
    QProcess later;
    later.setProcessEnvironment(env);
    later.setWorkingDirectory(workDir.path());
    later.start(kProgram, {});
    EXPECT_TRUE(later.waitForFinished(30000));
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    QThread::msleep(1500);
    names = windowNames(display);
    EXPECT_LT(names.indexOf(QStringLiteral("Orvane")), names.indexOf(QStringLiteral("Orvane - empty.ovd")))
        << qPrintable(names.join(QLatin1Char('|')));

    program.kill();
    program.waitForFinished(10000);
    server.kill();
    server.waitForFinished(10000);
}

} // namespace

/*
 * The first object started under a title listens on a local socket; a later one with the same
 * title sends it a request and gets false from start(), which tells that program to end. The tests
 * follow this from the choice of the socket's folder, through what the listener accepts from a
 * peer, to the hand-over between real processes. The socket path depends on XDG_RUNTIME_DIR,
 * TMPDIR, USER and the title, so the tests work in a scratch home that child processes inherit
 * through the environment. Requests are handled in the event loop, hence the waits on signal
 * spies.
 */
#include "platform/SingleInstance.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>

#include <cstdio>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using ov::SingleInstance;
using ov::test::ScopedEnv;
using ov::test::ScratchHome;

QString uniqueTitle()
{
    // The random part keeps a test from meeting the listener of another test.
    return "The Orvane " + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

TEST(SingleInstance, SecondObjectAsksTheFirstToComeForward)
{
    ScratchHome home;
    const QString title = uniqueTitle();
    SingleInstance first(title);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start());
    EXPECT_TRUE(first.isFirst());

    SingleInstance second(title);
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(second.isFirst());
    // wait() counts only signals emitted while it runs, so the request must still be undelivered
    // when second.start() returns.
    EXPECT_TRUE(activations.wait(5000));
    EXPECT_EQ(activations.count(), 1);

    // Another title is another program.
    SingleInstance other(uniqueTitle());
    EXPECT_TRUE(other.start());
}

TEST(SingleInstance, NameIsPerUserAndPerTitleInTheRuntimeFolder)
{
    ScratchHome home;
    const QString name = SingleInstance::serverNameFor("The Orvane");
    EXPECT_TRUE(name.startsWith(home.path("runtime") + "/orvane-"));
    EXPECT_EQ(SingleInstance::serverNameFor("The Orvane"), name);
    EXPECT_NE(SingleInstance::serverNameFor("Orvane Find"), name);
    {
        ScopedEnv user("USER", "someone-else");
        EXPECT_NE(SingleInstance::serverNameFor("The Orvane"), name);
    }
    // Whatever the title holds, the name stays a plain file name.
    EXPECT_FALSE(SingleInstance::serverNameFor("../../x/y").mid(home.path("runtime").size() + 1).contains('/'));
}

TEST(SingleInstance, GarbageFromAPeerIsIgnored)
{
    ScratchHome home;
    SingleInstance first(uniqueTitle());
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start());

    QLocalSocket peer;
    peer.connectToServer(first.serverName());
    ASSERT_TRUE(peer.waitForConnected(2000));
    // Three kinds of bad input on one connection: an unknown line, a line with an extra word, and
    // 1000 bytes that never reach a line end.
    peer.write("hello\nactivate please\n" + QByteArray(1000, 'x'));
    peer.flush();
    // Expected to time out, so this line costs half a second on every good run.
    EXPECT_FALSE(activations.wait(500));
    EXPECT_EQ(activations.count(), 0);
}

// Mode and owner of a folder as lstat sees it (no link followed).
bool isPrivateFolderOfOurs(const QString& folder)
{
    struct stat st { };
    // lstat reports a link as a link, so S_ISDIR fails for one even when it points to a good
    // folder. The mask 0777 leaves out the set-group-id and sticky bits, so a folder that
    // inherited one of them still passes.
    return ::lstat(QFile::encodeName(folder).constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 0777) == 0700;
}

void makeFolder(const QString& path, QFile::Permissions mode)
{
    // The mode mkpath gives depends on the umask, so the wanted one is set explicitly afterwards.
    QDir().mkpath(path);
    QFile::setPermissions(path, mode);
}

constexpr QFile::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFile::Permissions kEveryone = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                         | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
                                         | QFileDevice::ExeOther;

TEST(SingleInstance, TheSocketFolderIsOursAndPrivateOrThereIsNoHandOver)
{
    ScratchHome home;
    const QString tmp = home.path("tmp");
    QDir().mkpath(tmp);
    ScopedEnv tmpdir("TMPDIR", tmp.toUtf8());
    const QString runtime = home.path("runtime");
    const QString own = tmp + "/orvane-" + QString::number(::geteuid());
    // A Unix socket path has room for 108 bytes on Linux, so this folder name of 120 letters
    // cannot fit, whatever the scratch folder is called.
    const QString longRuntime = home.path(QString(120, 'r'));

    struct Case {
        const char* what;
        // Runs after the common reset in the loop, so it changes only what its case needs.
        std::function<void()> prepare;
        QString folder; // where the socket goes; empty: no hand-over
    };
    const Case cases[] = {
        {"the runtime folder", [] {}, runtime},
        {"no runtime folder: our own is made", [] { qunsetenv("XDG_RUNTIME_DIR"); }, own},
        {"a runtime folder others can enter", [&] { QFile::setPermissions(runtime, kEveryone); }, own},
        {"a runtime folder that is a link",
         [&] {
             makeFolder(home.path("elsewhere"), kOwnerOnly);
             QFile::link(home.path("elsewhere"), home.path("linked"));
             qputenv("XDG_RUNTIME_DIR", home.path("linked").toUtf8());
         },
         own},
        {"a runtime folder too long for a socket path",
         [&] {
             makeFolder(longRuntime, kOwnerOnly);
             qputenv("XDG_RUNTIME_DIR", longRuntime.toUtf8());
         },
         own},
        {"our folder made open to others",
         [&] {
             qunsetenv("XDG_RUNTIME_DIR");
             makeFolder(own, kEveryone);
         },
         QString()},
        {"our folder's name taken by a link",
         [&] {
             qunsetenv("XDG_RUNTIME_DIR");
             makeFolder(home.path("planted"), kOwnerOnly);
             QFile::link(home.path("planted"), own);
         },
         QString()},
        {"our folder's name taken by a file",
         [&] {
             qunsetenv("XDG_RUNTIME_DIR");
             QFile f(own);
             // ASSERT_TRUE leaves only the lambda when it fails; the loop then goes on with the
             // failure recorded.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases change the variable directly with qputenv and qunsetenv. This object sets it
        // for one pass and puts the former value back at the end, whatever the case did.
        ScopedEnv keepRuntime("XDG_RUNTIME_DIR", runtime.toUtf8());
        QFile::setPermissions(runtime, kOwnerOnly);
        // Removes a file or a link left by the case before and fails harmlessly on a folder, which
        // the next line clears. Done in this order, the recursive removal cannot reach through a
        // link into the folder it points to.
        QFile::remove(own);
        QDir(own).removeRecursively();
        c.prepare();

        QString problem;
        const QString name = SingleInstance::serverNameFor(uniqueTitle(), &problem);
        if (c.folder.isEmpty()) {
            EXPECT_TRUE(name.isEmpty()) << qPrintable(name);
            // The message has to name the refused folder, so that the user can find it.
            EXPECT_TRUE(problem.contains(own)) << qPrintable(problem);
            SingleInstance instance(uniqueTitle());
            EXPECT_TRUE(instance.start()); // the program runs all the same
            // start() returning true does not mean that later instances can reach this one: here
            // it runs without a listener, and guardProblem() says why.
            EXPECT_FALSE(instance.isListening());
            EXPECT_FALSE(instance.guardProblem().isEmpty());
        } else {
            EXPECT_EQ(QFileInfo(name).path(), c.folder);
            // In the cases that fall back to our own folder the reset has deleted it, so this also
            // checks that serverNameFor() created it with mode 0700.
            EXPECT_TRUE(isPrivateFolderOfOurs(c.folder));
        }
    }
}

TEST(SingleInstance, OurFolderOwnedByAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand a folder to another user";
    ScratchHome home;
    const QString tmp = home.path("tmp");
    QDir().mkpath(tmp);
    ScopedEnv tmpdir("TMPDIR", tmp.toUtf8());
    // No guard is needed here: the scratch home saved the former value and restores it when it is
    // destroyed.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = tmp + "/orvane-" + QString::number(::geteuid());
    makeFolder(own, kOwnerOnly);
    // The mode stays 0700 from makeFolder, so the owner is the only ground left for the refusal.
    ASSERT_EQ(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);

    QString problem;
    EXPECT_TRUE(SingleInstance::serverNameFor("The Orvane", &problem).isEmpty());
    EXPECT_TRUE(problem.contains("belongs to another user")) << qPrintable(problem);
}

// Another user listening under the name anyone could work out (the temporary
// folder) used to make a new instance end at once, believing it had handed
// over to itself.
TEST(SingleInstance, AListenerAtAComputableNameIsNeverAsked)
{
    ScratchHome home;
    const QString tmp = home.path("tmp");
    QDir().mkpath(tmp);
    ScopedEnv tmpdir("TMPDIR", tmp.toUtf8());
    const QString longRuntime = home.path(QString(120, 'r'));
    // The folder is private but too long for a socket path, which forces the name into the
    // temporary folder.
    makeFolder(longRuntime, kOwnerOnly);
    ScopedEnv runtime("XDG_RUNTIME_DIR", longRuntime.toUtf8());

    const QString title = uniqueTitle();
    // Only the file name is taken over. The impostor listens at tmp/base, while the instance
    // should use the same base one level deeper, in tmp/orvane- followed by the user id.
    const QString base = QFileInfo(SingleInstance::serverNameFor(title)).fileName();
    ASSERT_TRUE(base.startsWith("orvane-"));
    QLocalServer impostor;
    impostor.setSocketOptions(QLocalServer::WorldAccessOption);
    ASSERT_TRUE(impostor.listen(tmp + "/" + base));

    SingleInstance instance(title);
    // Had the instance reached the impostor and taken it for the first one, start() would have
    // returned false.
    EXPECT_TRUE(instance.start());
    EXPECT_TRUE(instance.isListening());
    EXPECT_NE(instance.serverName(), impostor.fullServerName());
    EXPECT_FALSE(impostor.hasPendingConnections());
}

TEST(SingleInstance, AnIdleConnectionIsClosedAfterTwoSeconds)
{
    ScratchHome home;
    SingleInstance first(uniqueTitle());
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(first.isListening());

    QLocalSocket idle;
    QSignalSpy closed(&idle, &QLocalSocket::disconnected);
    idle.connectToServer(first.serverName());
    ASSERT_TRUE(idle.waitForConnected(2000));
    QElapsedTimer timer;
    timer.start();
    // The wait also runs the event loop in which the listener accepts the connection and later
    // closes it.
    EXPECT_TRUE(closed.wait(SingleInstance::kIdleLimitMs + 3000));
    // The lower bound allows 200 ms for timers that fire a little early; without a bound, a
    // listener that dropped peers at once would pass.
    EXPECT_GE(timer.elapsed(), SingleInstance::kIdleLimitMs - 200);

    // A peer that says something in time is heard.
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    QLocalSocket prompt;
    prompt.connectToServer(first.serverName());
    ASSERT_TRUE(prompt.waitForConnected(2000));
    prompt.write(SingleInstance::activateRequest());
    EXPECT_TRUE(activations.wait(2000));
}

TEST(SingleInstance, TheSecondInstanceHandsOverItsFile)
{
    ScratchHome home;
    const QString file = home.path("Sample.ovd");
    {
        // Opening for writing creates the empty file, and the block closes it. The file must
        // exist, or it would not be handed over.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString title = uniqueTitle();
    SingleInstance first(title);
    QSignalSpy opens(&first, &SingleInstance::openRequested);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start());

    SingleInstance second(title);
    second.setFileToHandOver(file);
    EXPECT_FALSE(second.start());
    EXPECT_TRUE(opens.wait(5000));
    ASSERT_EQ(opens.count(), 1);
    EXPECT_EQ(opens.first().first().toString(), file);
    // A request to open a file also brings the program forward.
    EXPECT_GE(activations.count(), 1);

    // Without an acceptable file only the activation goes over.
    SingleInstance third(title);
    // A relative name is refused, since the first instance may run in another working folder.
    third.setFileToHandOver("Sample.ovd");
    EXPECT_FALSE(third.start());
    // The count is looked at first because wait() would miss an activation that has already
    // arrived. The first hand-over gave at least one, so two is the least to expect now.
    EXPECT_TRUE(activations.count() >= 2 || activations.wait(5000));
    EXPECT_FALSE(opens.wait(300));
    EXPECT_EQ(opens.count(), 1);
}

TEST(SingleInstance, OnlyAnAbsolutePathToAnExistingRegularFileIsHandedOver)
{
    ScratchHome home;
    // Requests are separated by line ends, so a name with a line break arrives whole only because
    // openRequest() encodes it.
    const QString file = home.path("odd name\nwith a line break.ovd");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QFile::link(file, home.path("link.ovd"));
    SingleInstance first(uniqueTitle());
    QSignalSpy opens(&first, &SingleInstance::openRequested);
    ASSERT_TRUE(first.start());

    const QByteArray requests[] = {
        SingleInstance::openRequest("odd name\nwith a line break.ovd"), // relative
        SingleInstance::openRequest(home.path("missing.ovd")),
        SingleInstance::openRequest(home.path("runtime")), // a folder
        SingleInstance::openRequest("/dev/null"), // not a regular file
        SingleInstance::openRequest(QString()),
        "open not base64 at all!\n",
        "open " + QByteArray("/etc/passwd") + "\n", // not encoded
        SingleInstance::openRequest(file), // the one that counts
        SingleInstance::openRequest(home.path("link.ovd")), // a link to one: fine
    };
    QLocalSocket peer;
    peer.connectToServer(first.serverName());
    ASSERT_TRUE(peer.waitForConnected(2000));
    // All requests go over one connection, so the listener has to split them at the line ends and
    // carry on after each bad one.
    for (const QByteArray& r : requests)
        peer.write(r);
    peer.flush();
    QDeadlineTimer deadline(5000);
    // The two good requests come last. Once both have been reported, the bad ones before them have
    // been dealt with, and no extra wait is needed to show that they were dropped.
    while (opens.count() < 2 && !deadline.hasExpired())
        opens.wait(100);
    QStringList opened;
    for (const QList<QVariant>& args : opens)
        opened << args.first().toString();
    // The link is reported under its own path, not that of its target.
    EXPECT_EQ(opened, (QStringList{file, home.path("link.ovd")}));
}

// --- The same across processes: the test program runs itself again with
// a filter that picks the child role below.

QString childRole()
{
    return qEnvironmentVariable("OV_SI_CHILD_ROLE");
}

// Runs only as the child of the tests below.
TEST(SingleInstanceChild, Run)
{
    // In an ordinary run of the whole program the role is not set and this test steps aside.
    if (childRole().isEmpty())
        GTEST_SKIP() << "run by the cross-process tests";
    SingleInstance instance(qEnvironmentVariable("OV_SI_CHILD_TITLE"));
    if (childRole() == "second") {
        // The parent learns the outcome from the exit code of this process.
        EXPECT_FALSE(instance.start());
        return;
    }
    // "first": hold the name until killed, telling the parent what happens.
    ASSERT_TRUE(instance.start());
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("OV-CHILD-ACTIVATED\n");
        // Output to a pipe is buffered in blocks, so without the flush the parent would wait in
        // vain for the line.
        std::fflush(stdout);
    });
    // Printed only after start() has succeeded, so the parent may rely on the name being held from
    // here on.
    std::printf("OV-CHILD-READY\n");
    std::fflush(stdout);
    // Ends the child after 30 seconds should the parent never kill it.
    QTimer::singleShot(30000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

class SingleInstanceProcess : public ::testing::Test {
protected:
    void startChild(QProcess& child, const QString& role)
    {
        // The copy includes the scratch home's variables, so parent and child work out the same
        // socket path for the same title.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OV_SI_CHILD_ROLE", role);
        env.insert("OV_SI_CHILD_TITLE", m_title);
        child.setProcessEnvironment(env);
        // Puts the child's error output into what the parent reads and prints when an expectation
        // fails.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.Run"});
        ASSERT_TRUE(child.waitForStarted(5000));
    }

    static bool waitForLine(QProcess& child, const QByteArray& marker, QByteArray& seen)
    {
        QDeadlineTimer deadline(15000);
        // The caller keeps the buffer between calls, so a marker that arrived together with an
        // earlier one is found without reading again. The loop gives up after 15 seconds.
        while (!seen.contains(marker) && !deadline.hasExpired()) {
            child.waitForReadyRead(100);
            seen += child.readAll();
        }
        return seen.contains(marker);
    }

    ScratchHome m_home;
    const QString m_title = uniqueTitle();
};

TEST_F(SingleInstanceProcess, SecondProcessEndsAndTheFirstIsActivated)
{
    SingleInstance first(m_title);
    QSignalSpy activations(&first, &SingleInstance::activationRequested);
    ASSERT_TRUE(first.start());

    QProcess child;
    startChild(child, "second");
    // This wait does not run the parent's event loop, so the child has to finish without an answer
    // from the first instance.
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    EXPECT_TRUE(activations.count() == 1 || activations.wait(5000));
}

TEST_F(SingleInstanceProcess, KilledFirstInstanceLeavesNoLock)
{
    QProcess child;
    startChild(child, "first");
    QByteArray seen;
    ASSERT_TRUE(waitForLine(child, "OV-CHILD-READY", seen)) << seen.toStdString();

    // While it lives, it is the first instance and hears about us.
    SingleInstance meanwhile(m_title);
    EXPECT_FALSE(meanwhile.start());
    EXPECT_TRUE(waitForLine(child, "OV-CHILD-ACTIVATED", seen)) << seen.toStdString();

    // kill() sends SIGKILL on Unix, so no destructor runs in the child and nothing removes the
    // socket.
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    const QString name = SingleInstance::serverNameFor(m_title);
    EXPECT_TRUE(QFileInfo::exists(name)); // the killed process left its socket

    SingleInstance next(m_title);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    // The socket file left behind must not pass for a living instance: nobody answers there, so
    // the name is taken over.
    ASSERT_TRUE(next.start());
    SingleInstance later(m_title);
    // Shows that the new first instance really listens under the old name and does not merely
    // believe it is first.
    EXPECT_FALSE(later.start());
    EXPECT_TRUE(activations.wait(5000));
}

} // namespace

#include "platform/SingleInstance.h"

#include "TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>

#include <cstdio>

namespace {

using ov::SingleInstance;
using ov::test::ScopedEnv;
using ov::test::ScratchHome;

QString uniqueTitle()
{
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
    peer.write("hello\nactivate please\n" + QByteArray(1000, 'x'));
    peer.flush();
    EXPECT_FALSE(activations.wait(500));
    EXPECT_EQ(activations.count(), 0);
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
    if (childRole().isEmpty())
        GTEST_SKIP() << "run by the cross-process tests";
    SingleInstance instance(qEnvironmentVariable("OV_SI_CHILD_TITLE"));
    if (childRole() == "second") {
        EXPECT_FALSE(instance.start());
        return;
    }
    // "first": hold the name until killed, telling the parent what happens.
    ASSERT_TRUE(instance.start());
    QObject::connect(&instance, &SingleInstance::activationRequested, [] {
        std::printf("OV-CHILD-ACTIVATED\n");
        std::fflush(stdout);
    });
    std::printf("OV-CHILD-READY\n");
    std::fflush(stdout);
    QTimer::singleShot(30000, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
}

class SingleInstanceProcess : public ::testing::Test
{
protected:
    void startChild(QProcess& child, const QString& role)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("OV_SI_CHILD_ROLE", role);
        env.insert("OV_SI_CHILD_TITLE", m_title);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=SingleInstanceChild.Run"});
        ASSERT_TRUE(child.waitForStarted(5000));
    }

    static bool waitForLine(QProcess& child, const QByteArray& marker, QByteArray& seen)
    {
        QDeadlineTimer deadline(15000);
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

    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000));
    const QString name = SingleInstance::serverNameFor(m_title);
    EXPECT_TRUE(QFileInfo::exists(name));  // the killed process left its socket

    SingleInstance next(m_title);
    QSignalSpy activations(&next, &SingleInstance::activationRequested);
    ASSERT_TRUE(next.start());
    SingleInstance later(m_title);
    EXPECT_FALSE(later.start());
    EXPECT_TRUE(activations.wait(5000));
}

} // namespace

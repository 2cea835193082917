/*
 * Puts the program's global state into a known form when the guard is made and again when it goes,
 * so that tests in one process do not see each other's leftovers. The destructor first reports and
 * unwinds what the test left open, then closes the database and the workspace, and after that
 * resets the handlers, the clock and the options. The recorders install lambdas that write into
 * the guard's own members, so those handlers have to be taken out before the members are
 * destroyed. Environment changes are noted by setEnv and undone last.
 */
#include "support/ProgramState.h"

#include "base/DateText.h"
#include "base/Err.h"
#include "common/EventSound.h"
#include "common/Hourglass.h"
#include "common/Settings.h"
#include "data/access/CurrentDatabase.h"
#include "data/access/ProgramExit.h"
#include "data/DataEvents.h"
#include "filing/FilingEvents.h"
#include "ui/MainWindowParts.h"
#include "engine/Dao.h"

#include <QFileInfo>

#include <gtest/gtest.h>

namespace ovtest {

ProgramStateGuard::ProgramStateGuard(const QDateTime& now)
{
    ov::installSecretStore(&secrets);
    ov::setFixedNow(now);
    ov::options() = ov::Options();
    dao::Err().Clear();
    disconnectNotifiers();
}

void ProgramStateGuard::disconnectNotifiers()
{
    // What one test connected to the notifiers never hears another's facts.
    ov::dataNotifier().disconnect();
    ov::filingNotifier().disconnect();
    ov::windowNotifier().disconnect();
}

ProgramStateGuard::~ProgramStateGuard()
{
    dao::Workspace* ws = dao::Workspaces(0);
    // EXPECT rather than ASSERT, here and below: the test fails, but the rest of the cleanup still
    // runs for the tests after it.
    EXPECT_EQ(ws->transactionLevel(), 0) << "a transaction was left open";
    // One Rollback a pass, so nested transactions are undone level by level before the database is
    // closed.
    while (ws->transactionLevel() > 0)
        ws->Rollback();
    if (ov::currentDatabase())
        ov::currentDatabase()->Close();
    ov::currentDatabase().reset();
    ov::CurrentDatabasePath().clear();
    ws->Close();
    EXPECT_EQ(ov::HourglassStack().depth(), 0) << "the busy indicator was left pushed";
    ov::HourglassStack().Clear();
    ov::setProgramExitHandler({});
    ov::setShutDownHandler({});
    ov::setEventSoundPlayer({});
    ov::setFixedNow(QDateTime());
    ov::installSecretStore(nullptr);
    ov::options() = ov::Options();
    dao::Err().Clear();
    disconnectNotifiers();
    // Backwards, because a variable set twice is in the list twice. Changed from A to B and then
    // to C, it is listed with A and then B; B is put back first and A last.
    for (auto it = m_env.crbegin(); it != m_env.crend(); ++it)
        qputenv(it->first.constData(), it->second);
    // Has to follow the loop above: a variable that was absent and then set twice is in both
    // lists, and it must end up absent.
    for (const QByteArray& name : m_unsetEnv)
        qunsetenv(name.constData());
}

void ProgramStateGuard::recordSounds()
{
    // Folder and last suffix are dropped: "/x/ding.wav" is recorded as "ding".
    ov::setEventSoundPlayer([this](const QString& path) { sounds << QFileInfo(path).completeBaseName(); });
}

void ProgramStateGuard::recordExits()
{
    ov::setProgramExitHandler([this](int code) { exitCodes << code; });
    ov::setShutDownHandler([this]() { ++shutDowns; });
}

void ProgramStateGuard::setEnv(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsSet(name))
        m_env.append({QByteArray(name), qgetenv(name)});
    else if (!m_unsetEnv.contains(QByteArray(name)))
        m_unsetEnv.append(QByteArray(name));
    qputenv(name, value);
}

} // namespace ovtest

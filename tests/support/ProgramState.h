#pragma once
// The program-wide state one test may change: the secret store, the clock,
// the options, the pending error, the sound player, the open database and
// the workspace, the exit handlers, the notifiers' connections and
// environment variables. The guard puts
// it into a known form for the test and back when the test ends, whatever
// the test left behind.

#include "data/SecretStore.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QStringList>

#include <utility>

namespace ovtest {

class ProgramStateGuard {
public:
    // The clock stands at now; a null now leaves the real clock.
    explicit ProgramStateGuard(const QDateTime& now = QDateTime(QDate(2026, 12, 21), QTime(9, 30, 15)));
    ~ProgramStateGuard();
    ProgramStateGuard(const ProgramStateGuard&) = delete;
    ProgramStateGuard& operator=(const ProgramStateGuard&) = delete;

    // Event sounds are recorded by their file's base name instead of played.
    void recordSounds();
    // Program exits and shut-downs are counted instead of carried out.
    void recordExits();
    // Sets a variable for the test; the old value (or its absence) comes back.
    void setEnv(const char* name, const QByteArray& value);

    ov::MemorySecretStore secrets;
    QStringList sounds;
    QList<int> exitCodes;
    int shutDowns = 0;

private:
    static void disconnectNotifiers();

    QList<std::pair<QByteArray, QByteArray>> m_env; // name, old value
    QList<QByteArray> m_unsetEnv;
};

} // namespace ovtest

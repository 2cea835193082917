/*
 * Runs a helper program beside the test and gathers its merged output in one buffer. waitFor polls
 * until a line has come, finish closes the input and collects the result, and the destructor kills
 * a child still running. The buffer is never emptied, so a line found once is found again by a
 * later wait.
 */
#include "support/ChildProcess.h"

#include <QElapsedTimer>

namespace ovtest {

ChildProcess::ChildProcess(const QString& program, const QStringList& args)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(program, args);
    m_process.waitForStarted(10000);
}

ChildProcess::~ChildProcess()
{
    kill();
}

bool ChildProcess::waitFor(const QByteArray& line, int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        // Reading comes before the state test, so a line written just before the child ended is
        // still found.
        m_out += m_process.readAll();
        // The newline keeps a half-received line from matching, but the end of a longer line does
        // match.
        if (m_out.contains(line + '\n'))
            return true;
        if (m_process.state() == QProcess::NotRunning)
            return false;
        m_process.waitForReadyRead(20);
    }
    return false;
}

int ChildProcess::finish(int ms)
{
    m_process.closeWriteChannel();
    m_process.waitForFinished(ms);
    m_out += m_process.readAll();
    return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
}

void ChildProcess::kill()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

QByteArray ChildProcess::output()
{
    m_out += m_process.readAll();
    return m_out;
}

} // namespace ovtest

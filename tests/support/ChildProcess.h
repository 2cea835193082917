#pragma once
// A second process of a test (a helper program that holds a lock, writes or
// is killed in the middle), read line by line as it reports what it did.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace ovtest {

class ChildProcess {
public:
    // Starts the program with its output and errors merged.
    ChildProcess(const QString& program, const QStringList& args);
    // Kills a child still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Waits for a line; false on timeout or when the child ended first.
    bool waitFor(const QByteArray& line, int ms = 30000);
    // Closes the child's input: a child waiting for it to end goes on.
    void closeInput() { m_process.closeWriteChannel(); }
    // Closes the input and waits for the end: the exit code, or -1 when the
    // child crashed or did not end in time.
    int finish(int ms = 60000);
    // SIGKILL: no clean-up runs in the child.
    void kill();
    // Everything the child wrote so far.
    QByteArray output();

private:
    QProcess m_process;
    QByteArray m_out;
};

} // namespace ovtest

#pragma once
// One running main program per user. The first instance listens on a local
// socket named after the application title; a later one connects, asks the
// first to come to the front (and to open the file it was given) and learns
// that it must end. A socket left behind by a first instance that was killed
// is cleared and taken over.
//
// On POSIX hosts the socket lives in a folder that only the user can enter:
// the runtime folder (XDG_RUNTIME_DIR) when it is a folder of the user's with
// mode 0700, else a folder of our own in the temporary folder, made 0700 and
// checked the same way. When neither will do, no other user may be trusted
// with the name, and the program runs without the hand-over (guardProblem()
// says why).

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace ov {

class SingleInstance : public QObject {
    Q_OBJECT

public:
    explicit SingleInstance(const QString& applicationTitle, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The file a later instance hands over to the running one: an absolute
    // path to an existing regular file; anything else is not sent.
    void setFileToHandOver(const QString& path) { m_fileToHandOver = path; }

    // True when this is the first instance (it now listens, or no guard
    // could be set up and the program had better run than refuse to start).
    // False when a running instance was found and told to activate: this
    // instance should end without touching settings or databases.
    bool start(int timeoutMs = 2000);
    bool isFirst() const { return m_first; }
    bool isListening() const { return m_server != nullptr; }
    // Why this first instance has no hand-over; empty while it listens.
    QString guardProblem() const { return m_problem; }

    // Empty when no private folder could be had.
    QString serverName() const { return m_name; }
    // Per user and per title, inside the private folder (POSIX) or a pipe
    // name with the user's name folded in (Windows). Empty, with the reason
    // in *problem, when no private folder will do.
    static QString serverNameFor(const QString& applicationTitle, QString* problem = nullptr);
    // The folder the socket goes in (POSIX): see the note at the top.
    static QString privateFolder(QString* problem = nullptr);

    // A connection that has not finished its request by then is closed.
    static constexpr int kIdleLimitMs = 2000;
    // Longest request line a peer may send.
    static constexpr qint64 kMaxRequest = 16384;

    // The request lines a later instance sends, and the check of a handed
    // over path (true for an absolute path to an existing regular file).
    static QByteArray activateRequest();
    static QByteArray openRequest(const QString& path);
    static bool isAcceptableHandOver(const QString& path);

signals:
    // A later instance asked this one to come to the front.
    void activationRequested();
    // A later instance was started with this file (already checked with
    // isAcceptableHandOver).
    void openRequested(const QString& path);

private:
    enum class Reach { Delivered, NoServer, StaleSocket, Busy };
    Reach notifyRunning(int timeoutMs) const;
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString m_name;
    QString m_problem;
    QString m_fileToHandOver;
    QLocalServer* m_server = nullptr;
    bool m_first = false;
};

} // namespace ov

#pragma once
// One running main program per user. The first instance listens on a local
// socket named after the application title; a later one connects, asks the
// first to come to the front and learns that it must end. A socket left
// behind by a first instance that was killed is cleared and taken over.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace ov {

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(const QString& applicationTitle, QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first instance (it now listens, or no guard
    // could be set up and the program had better run than refuse to start).
    // False when a running instance was found and told to activate: this
    // instance should end without touching settings or databases.
    bool start(int timeoutMs = 2000);
    bool isFirst() const { return m_first; }

    QString serverName() const { return m_name; }
    // Per user: in the user's runtime folder where the host has one, and
    // with the user's name folded in everywhere.
    static QString serverNameFor(const QString& applicationTitle);

signals:
    // A later instance asked this one to come to the front.
    void activationRequested();

private:
    enum class Reach { Delivered, NoServer, StaleSocket, Busy };
    Reach notifyRunning(int timeoutMs) const;
    void acceptConnections();
    void readRequests(QLocalSocket* socket);

    QString m_name;
    QLocalServer* m_server = nullptr;
    bool m_first = false;
};

} // namespace ov

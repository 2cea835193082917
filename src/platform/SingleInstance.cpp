#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace ov {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
constexpr qint64 kMaxRequest = 256;  // a peer that sends more is not one of ours

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}

} // namespace

SingleInstance::SingleInstance(const QString& applicationTitle, QObject* parent)
    : QObject(parent)
    , m_name(serverNameFor(applicationTitle))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverNameFor(const QString& applicationTitle)
{
    // The title may hold anything; a hash gives a short name that is safe
    // as a socket file or pipe name.
    const QByteArray key = (applicationTitle + QLatin1Char('\n') + userName()).toUtf8();
    const QString base = QStringLiteral("orvane-")
                         + QString::fromLatin1(
                             QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
#ifdef Q_OS_UNIX
    // The runtime folder belongs to the user alone (mode 0700): no one else
    // can take the name first or reach the socket.
    // (A socket path must stay short; a very long folder gives way to the
    // plain name, which the host puts in its temporary folder.)
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString inRuntime = QDir::cleanPath(runtime) + QLatin1Char('/') + base;
    if (!runtime.isEmpty() && QFile::encodeName(inRuntime).size() < 100)
        return inRuntime;
#endif
    return base;
}

SingleInstance::Reach SingleInstance::notifyRunning(int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs)) {
        switch (socket.error()) {
        case QLocalSocket::ServerNotFoundError: return Reach::NoServer;
        case QLocalSocket::ConnectionRefusedError: return Reach::StaleSocket;
        default: return Reach::Busy;
        }
    }
    // No answer is awaited: the first instance may be this very thread.
    socket.write(kActivate + '\n');
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return Reach::Delivered;
}

bool SingleInstance::start(int timeoutMs)
{
    if (m_first)
        return true;

    for (int attempt = 0; attempt < 2; ++attempt) {
        const Reach reach = notifyRunning(timeoutMs);
        if (reach == Reach::Delivered)
            return false;
        if (reach == Reach::StaleSocket)
            QLocalServer::removeServer(m_name);

        auto* server = new QLocalServer(this);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (server->listen(m_name)) {
            m_server = server;
            connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
            m_first = true;
            return true;
        }
        const QAbstractSocket::SocketError error = server->serverError();
        delete server;
        // Someone took the name between our look and our listen: ask again.
        if (error != QAbstractSocket::AddressInUseError)
            break;
    }
    m_first = true;
    return true;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readRequests(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            readRequests(socket);
            socket->deleteLater();
        });
        readRequests(socket);
    }
}

void SingleInstance::readRequests(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequest).trimmed();
        if (line == kActivate)
            emit activationRequested();
    }
    if (socket->bytesAvailable() > kMaxRequest)
        socket->abort();
}

} // namespace ov

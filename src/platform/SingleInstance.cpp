#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace ov {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate");
// "orvane-" and 24 hexadecimal digits.
constexpr int kSocketFileNameLength = 31;
const QByteArray kOpen = QByteArrayLiteral("open ");

QString userName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty())
        name = qEnvironmentVariable("USERNAME");
    return name;
}

#ifdef Q_OS_UNIX
// A folder of this user's (not a link to one) that nobody else can enter.
bool isPrivateFolder(const QString& folder, QString* problem)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        *problem =
            QStringLiteral("%1 cannot be examined (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        *problem = QStringLiteral("%1 is not a folder").arg(folder);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *problem = QStringLiteral("%1 belongs to another user (uid %2)").arg(folder).arg(st.st_uid);
        return false;
    }
    if ((st.st_mode & 077) != 0) {
        *problem = QStringLiteral("%1 is open to other users (mode %2)").arg(folder).arg(st.st_mode & 0777, 0, 8);
        return false;
    }
    return true;
}

bool fitsSocketPath(const QString& path)
{
    return QFile::encodeName(path).size() < qsizetype(sizeof(sockaddr_un::sun_path));
}
#endif

} // namespace

SingleInstance::SingleInstance(const QString& applicationTitle, QObject* parent) : QObject(parent)
{
    m_name = serverNameFor(applicationTitle, &m_problem);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::privateFolder(QString* problem)
{
    QString why;
#ifdef Q_OS_UNIX
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime, &why)
        && fitsSocketPath(QDir::cleanPath(runtime) + QLatin1Char('/')
                          + QString(kSocketFileNameLength, QLatin1Char('x'))))
        return QDir::cleanPath(runtime);

    // Our own folder, one per user id. Made 0700 when missing; whatever is
    // found there already must pass the same check, or it was not made by us.
    const QString own = QDir::cleanPath(QDir::tempPath()) + QStringLiteral("/orvane-") + QString::number(::geteuid());
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("%1 cannot be made (%2)").arg(own, QString::fromLocal8Bit(std::strerror(errno)));
    } else if (isPrivateFolder(own, &why)) {
        return own;
    }
#else
    why = QStringLiteral("no private folder on this host");
#endif
    if (problem)
        *problem = why;
    return QString();
}

QString SingleInstance::serverNameFor(const QString& applicationTitle, QString* problem)
{
    // The title may hold anything; a hash gives a short name that is safe
    // as a socket file or pipe name.
    const QByteArray key = (applicationTitle + QLatin1Char('\n') + userName()).toUtf8();
    const QString base =
        QStringLiteral("orvane-")
        + QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24));
#ifdef Q_OS_UNIX
    QString why;
    const QString folder = privateFolder(&why);
    if (folder.isEmpty()) {
        if (problem)
            *problem = why;
        return QString();
    }
    const QString name = folder + QLatin1Char('/') + base;
    if (!fitsSocketPath(name)) {
        if (problem)
            *problem = QStringLiteral("the socket path %1 is too long").arg(name);
        return QString();
    }
    return name;
#else
    // A named pipe; the server below lets only this user in.
    Q_UNUSED(problem);
    return base;
#endif
}

QByteArray SingleInstance::activateRequest()
{
    return kActivate + '\n';
}

QByteArray SingleInstance::openRequest(const QString& path)
{
    // Base64 keeps a name with line breaks or blanks on one line.
    return kOpen + path.toUtf8().toBase64() + '\n';
}

bool SingleInstance::isAcceptableHandOver(const QString& path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return false;
    const QFileInfo fi(path);
    return fi.exists() && fi.isFile();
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
    QByteArray request = activateRequest();
    if (isAcceptableHandOver(m_fileToHandOver))
        request += openRequest(m_fileToHandOver);
    socket.write(request);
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
    if (m_name.isEmpty()) {
        // m_problem tells why.
        m_first = true;
        return true;
    }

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
            m_problem.clear();
            connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
            m_first = true;
            return true;
        }
        const QAbstractSocket::SocketError error = server->serverError();
        m_problem = QStringLiteral("%1 cannot be listened on (%2)").arg(m_name, server->errorString());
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
        // A peer gets its time to say what it wants, not a descriptor for
        // as long as it likes.
        QPointer<QLocalSocket> guarded(socket);
        QTimer::singleShot(kIdleLimitMs, socket, [guarded] {
            if (guarded && guarded->state() != QLocalSocket::UnconnectedState)
                guarded->abort();
        });
        readRequests(socket);
    }
}

void SingleInstance::readRequests(QLocalSocket* socket)
{
    // The requests are answered from the event loop, not from inside the
    // socket's signal: a receiver may ask the user, and while its box is up
    // the peer goes away and its socket is deleted.
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine(kMaxRequest + 1).trimmed();
        if (line == kActivate) {
            QMetaObject::invokeMethod(this, &SingleInstance::activationRequested, Qt::QueuedConnection);
        } else if (line.startsWith(kOpen)) {
            const auto decoded =
                QByteArray::fromBase64Encoding(line.mid(kOpen.size()), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded) {
                const QString path = QString::fromUtf8(*decoded);
                if (isAcceptableHandOver(path))
                    QMetaObject::invokeMethod(
                        this, [this, path] { emit openRequested(path); }, Qt::QueuedConnection);
            }
        }
    }
    if (socket->bytesAvailable() > kMaxRequest)
        socket->abort();
}

} // namespace ov

#include "platform/ScreenSaver.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#ifdef OV_HAVE_QTDBUS
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif

namespace ov {

namespace {

constexpr int kToolTimeoutMs = 5000;

bool runTool(const QString& tool, const QStringList& args)
{
    QProcess process;
    // The tool may leave a helper behind; it must not hold our pipes open.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(tool, args);
    // The wait also fails when the tool could not be started. After a kill, the second wait lets
    // the child end before QProcess is destroyed, so a hanging tool can block the caller for up to
    // 10 seconds in all.
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        process.waitForFinished(kToolTimeoutMs);
        return false;
    }
    // An exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

#ifdef OV_HAVE_QTDBUS
constexpr int kBusTimeoutMs = 2000;
const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");

bool busInhibit(const QString& reason, uint* cookie)
{
    if (!QCoreApplication::instance())
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    if (!bus.interface()->isServiceRegistered(kService).value())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    const QString app =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("orvdesk") : QCoreApplication::applicationName();
    call << app << reason;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    bool ok = false;
    *cookie = reply.arguments().constFirst().toUInt(&ok);
    return ok;
}

bool busUninhibit(uint cookie)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
    call << cookie;
    const QDBusMessage reply = bus.call(call, QDBus::Block, kBusTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}
#endif

} // namespace

struct ScreenSaverInhibitor::State {
    Method method = Method::Auto;
    enum class Held { Nothing, Bus, Tool } held = Held::Nothing;
    unsigned int cookie = 0;
    QString tool;
    QString windowArg;
};

ScreenSaverInhibitor::ScreenSaverInhibitor(Method method) : m_state(std::make_unique<State>())
{
    m_state->method = method;
}

// Must be defined here, where State is complete, because unique_ptr needs the full type to delete
// it.
ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    resume();
}

bool ScreenSaverInhibitor::suspend(unsigned long long windowId, const QString& reason)
{
    State& s = *m_state;
    if (s.held != State::Held::Nothing)
        return true;
    if (s.method == Method::None)
        return false;

#ifdef OV_HAVE_QTDBUS
    // With Auto, a failure here falls through to the tool; with DBus, the next block is skipped
    // and the result is false.
    if (s.method == Method::Auto || s.method == Method::DBus) {
        uint cookie = 0;
        if (busInhibit(reason, &cookie)) {
            s.cookie = cookie;
            s.held = State::Held::Bus;
            return true;
        }
    }
#else
    Q_UNUSED(reason);
#endif

    if ((s.method == Method::Auto || s.method == Method::XdgTool) && windowId != 0) {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-screensaver"));
        // The tool takes the window id as decimal text, and resume() must pass the same text
        // again.
        const QString windowArg = QString::number(windowId);
        if (!tool.isEmpty() && runTool(tool, {QStringLiteral("suspend"), windowArg})) {
            s.tool = tool;
            s.windowArg = windowArg;
            s.held = State::Held::Tool;
            return true;
        }
    }
    return false;
}

bool ScreenSaverInhibitor::resume()
{
    State& s = *m_state;
    const State::Held held = s.held;
    s.held = State::Held::Nothing;
    switch (held) {
    case State::Held::Nothing: return false;
    case State::Held::Bus:
#ifdef OV_HAVE_QTDBUS
        busUninhibit(s.cookie);
#endif
        return true;
    case State::Held::Tool: runTool(s.tool, {QStringLiteral("resume"), s.windowArg}); return true;
    }
    return false;
}

bool ScreenSaverInhibitor::isSuspended() const
{
    return m_state->held != State::Held::Nothing;
}

} // namespace ov

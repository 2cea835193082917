#include "app/EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <memory>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace ov {
namespace {

#ifndef _WIN32
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;

// Async-signal-safe: a flag, one write to a non-blocking pipe, errno kept.
// A full pipe drops the byte; the flag and the bytes already there carry it.
extern "C" void onEndSignal(int signalNumber)
{
    const int savedErrno = errno;
    g_requested = 1;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    if (g_pipe[1] >= 0) {
        const ssize_t written = ::write(g_pipe[1], &byte, 1);
        (void)written;
    }
    errno = savedErrno;
}

bool makePipe()
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    return true;
}
#endif

std::unique_ptr<QSocketNotifier>& notifier()
{
    static std::unique_ptr<QSocketNotifier> n;
    return n;
}

std::function<void(int)>& handler()
{
    static std::function<void(int)> h;
    return h;
}

void readPipe()
{
#ifndef _WIN32
    unsigned char bytes[16];
    ssize_t n;
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i) {
            // A copy: the handler may install another one.
            if (const std::function<void(int)> h = handler())
                h(bytes[i]);
        }
    }
#endif
}

} // namespace

void installEndSignals()
{
#ifndef _WIN32
    if (!makePipe())
        return;
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted calls go on: the program ends through its event loop, not
    // through a failed read somewhere below it.
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
#endif
}

void uninstallEndSignals()
{
    notifier().reset();
    handler() = nullptr;
#ifndef _WIN32
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    g_requested = 0;
#endif
}

bool endSignalReceived()
{
#ifndef _WIN32
    return g_requested != 0;
#else
    return false;
#endif
}

void deliverEndSignalsTo(std::function<void(int signalNumber)> h)
{
    handler() = std::move(h);
#ifndef _WIN32
    if (g_pipe[0] < 0 || notifier() || !QCoreApplication::instance())
        return;
    notifier() = std::make_unique<QSocketNotifier>(g_pipe[0], QSocketNotifier::Read);
    QObject::connect(notifier().get(), &QSocketNotifier::activated, notifier().get(), [] { readPipe(); });
#endif
}

} // namespace ov

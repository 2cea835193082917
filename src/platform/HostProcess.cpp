/*
 * Wraps the few process services that differ between hosts: erasing memory, forbidding core dumps,
 * looking up loaded functions and noticing end signals. On POSIX the signal handler sets
 * g_requested and puts the signal number into g_pipe; an event loop watches the reading end and
 * collects the numbers with ReadEndSignals(). CatchEndSignals() has to succeed before there is a
 * descriptor to watch, and ReleaseEndSignals() invalidates it. The Windows bodies report that
 * nothing is caught.
 */
#include "platform/HostProcess.h"

#include <cstring>
#if defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
#include <strings.h>
#endif

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace ov {

void SecureZero(void* p, std::size_t n)
{
    if (!p || n == 0)
        return;
#if defined(_WIN32)
    SecureZeroMemory(p, n);
#elif defined(__GLIBC__) || defined(__APPLE__) || defined(__FreeBSD__)
    explicit_bzero(p, n);
#else
    // Writes through a volatile pointer count as observable, so the loop survives even when the
    // buffer is never read again.
    volatile unsigned char* v = static_cast<volatile unsigned char*>(p);
    while (n--)
        *v++ = 0;
#endif
}

#ifdef _WIN32

bool HostWritesCoreDumps()
{
    return false;
}
void DisableCoreDumps() { }
void* LoadedFunction(const char*)
{
    return nullptr;
}
bool CatchEndSignals()
{
    return false;
}
void ReleaseEndSignals() { }
bool EndSignalCaught()
{
    return false;
}
int EndSignalDescriptor()
{
    return -1;
}
int ReadEndSignals(unsigned char*, int)
{
    return 0;
}

#else

bool HostWritesCoreDumps()
{
    return true;
}

void DisableCoreDumps()
{
    // Zero as the hard limit too: an unprivileged process cannot raise it again.
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#ifdef __linux__
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

void* LoadedFunction(const char* name)
{
    return dlsym(RTLD_DEFAULT, name);
}

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_requested = 0;

// Async-signal-safe: a flag, one write to a non-blocking pipe, errno kept.
// A full pipe drops the byte; the flag and the bytes already there carry it.
extern "C" void onEndSignal(int signalNumber)
{
    // The interrupted code may be about to read errno, which the write can change.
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
    // A repeated CatchEndSignals() keeps the pipe, so a descriptor handed out earlier stays valid.
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_pipe[0] = g_pipe[1] = -1;
        return false;
    }
    return true;
}

} // namespace

bool CatchEndSignals()
{
    // The pipe comes before the handlers, so the first signal already finds it.
    if (!makePipe())
        return false;
    struct sigaction sa { };
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    // Interrupted calls go on: the program ends through its event loop, not
    // through a failed read somewhere below it.
    sa.sa_flags = SA_RESTART;
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    return true;
}

void ReleaseEndSignals()
{
    struct sigaction sa { };
    sa.sa_handler = SIG_DFL;
    sigemptyset(&sa.sa_mask);
    // Handlers go before the pipe, or a late signal could write to a closed or reused descriptor.
    for (int s : kSignals)
        ::sigaction(s, &sa, nullptr);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    g_requested = 0;
}

bool EndSignalCaught()
{
    return g_requested != 0;
}

int EndSignalDescriptor()
{
    return g_pipe[0];
}

int ReadEndSignals(unsigned char* out, int max)
{
    if (g_pipe[0] < 0 || max <= 0)
        return 0;
    const ssize_t n = ::read(g_pipe[0], out, size_t(max));
    // An empty pipe makes the non-blocking read fail, which counts as no signals.
    return n > 0 ? int(n) : 0;
}

#endif

} // namespace ov

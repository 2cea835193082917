/*
 * Turns signal numbers read from a pipe into handler calls made from the event loop.
 * deliverEndSignalsTo() stores the handler and puts a notifier on the pipe; readPipe() then
 * empties the pipe, one call per byte. installEndSignals() must come first, as no notifier is made
 * without a descriptor.
 */
#include "app/EndSignals.h"

#include "platform/HostProcess.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <memory>
#include <utility>

namespace ov {
namespace {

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
    unsigned char bytes[16];
    int n;
    while ((n = ReadEndSignals(bytes, int(sizeof bytes))) > 0) {
        for (int i = 0; i < n; ++i) {
            // A copy: the handler may install another one.
            if (const std::function<void(int)> h = handler())
                h(bytes[i]);
        }
    }
}

} // namespace

void installEndSignals()
{
    CatchEndSignals();
}

void uninstallEndSignals()
{
    // The notifier goes first, while the descriptor it watches is still open.
    notifier().reset();
    handler() = nullptr;
    ReleaseEndSignals();
}

bool endSignalReceived()
{
    return EndSignalCaught();
}

void deliverEndSignalsTo(std::function<void(int signalNumber)> h)
{
    // Stored before the checks, so a later call replaces the handler even when the notifier
    // already exists.
    handler() = std::move(h);
    if (EndSignalDescriptor() < 0 || notifier() || !QCoreApplication::instance())
        return;
    notifier() = std::make_unique<QSocketNotifier>(EndSignalDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier().get(), &QSocketNotifier::activated, notifier().get(), [] { readPipe(); });
}

} // namespace ov

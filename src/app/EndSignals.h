#pragma once
// SIGTERM, SIGINT and SIGHUP (the end of a desktop session, a kill, Ctrl+C,
// a closed terminal) reach orvdesk through its event loop instead of ending
// the process where it stands: the handler only notes the signal and writes
// its number into a pipe, and a socket notifier on the other end hands it to
// the main thread, where the program closes its database and saves its
// settings in order.

#include <functional>

namespace ov {

// Catches the signals from now on. Needs no event loop yet: a signal that
// comes before one runs waits in the pipe, and endSignalReceived() tells of
// it at once.
void installEndSignals();
// The default actions again; the pipe is closed and the handler dropped.
void uninstallEndSignals();

// A signal came since installEndSignals() (it may not have been handed on yet).
bool endSignalReceived();

// Once a QCoreApplication exists: each signal is handed to handler in the
// main thread, from the event loop, with its number.
void deliverEndSignalsTo(std::function<void(int signalNumber)> handler);

} // namespace ov

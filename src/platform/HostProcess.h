#pragma once
// What the engine and the program ask of the host about the process itself:
// wiping memory that held a secret, keeping a secret out of core dumps, a
// function of a library the process has loaded, and the end signals (SIGTERM,
// SIGINT, SIGHUP) that a desktop session, a kill or a terminal sends.

#include <cstddef>

namespace ov {

// Overwrites n bytes at p with zeros in a way the compiler cannot drop.
void SecureZero(void* p, std::size_t n);

// Whether the host writes core dumps that DisableCoreDumps can prevent.
bool HostWritesCoreDumps();
// No core dump of this process from now on, and (on Linux) no other process
// of the user may read its memory.
void DisableCoreDumps();

// The address of a function of a library that this process has loaded
// already, by name; null when there is none or the host cannot tell.
void* LoadedFunction(const char* name);

// --- End signals ---------------------------------------------------------------

// Catches SIGTERM, SIGINT and SIGHUP from now on: the handler notes the signal
// and writes its number into a non-blocking pipe. False where the host has no
// such signals, or no pipe could be made.
bool CatchEndSignals();
// The default actions again; the pipe is closed.
void ReleaseEndSignals();
// A signal came since CatchEndSignals().
bool EndSignalCaught();
// The reading end of the pipe (-1 when there is none), for a notifier.
int EndSignalDescriptor();
// Reads the numbers of the signals that came since the last call, up to max
// of them into out; returns how many.
int ReadEndSignals(unsigned char* out, int max);

} // namespace ov

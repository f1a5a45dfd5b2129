#pragma once
// A polite stop: SIGINT or SIGTERM ends a headless run after the frame in
// progress, so what it writes at the end (a recording, a trace, a summary)
// is whole. A second signal of either kind ends the process at once.
namespace updraft {

/// Installs the handlers for SIGINT and SIGTERM (nothing in the browser).
void StopOnInterrupt();
/// True once a stop was asked for (a signal, or RequestStop).
bool StopRequested();
/// Asks for a stop as a signal would; async-signal-safe.
void RequestStop();
/// Forgets an earlier request (tests).
void ClearStopRequest();

}  // namespace updraft

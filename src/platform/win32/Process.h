#pragma once

#include <cstdint>

namespace vantor::platform {

// The status the system reports for an engine exit code. The engine's codes are 32-bit,
// but a Linux process reports only 8 bits: a code above 255 is reported by its low
// 8 bits, or as 1 when those are 0, so that a failure never reads as success.
int reportedExitStatus(std::uint64_t code);

// Ends the process with an engine exit code: flushes the standard streams, logs the full
// code when the system cannot report it as it is, and runs the exit-time destructors. A
// thread that comes here while a stop request's watchdog is ending the process waits for
// that end instead.
[[noreturn]] void exitProcess(std::uint64_t code);

// What ends the process once the streams are flushed: std::exit, unless replaced. A program
// that runs the engine's readers on many inputs in one process (the fuzz targets) replaces
// it with one that throws, so that the engine's fatal endings end one input, not the run.
// The replacement must not return.
using ExitHandler = void (*)(int status);
void setExitHandler(ExitHandler handler);

// A stop request from outside the game: SIGTERM (a session's end, `kill`, `timeout`) or SIGINT
// (Ctrl+C in the terminal). Caught from the moment the program starts, so that no stage of
// the start-up or of play (a window minimised or without focus included) can lose it; the
// program looks at it at each start-up step and in every pass of the frame loop, once the
// work under way (a level being read, a save being written) has come back. A request the
// program cannot come back to obey (held up in a library call), or whose orderly end does not
// finish, is obeyed by a watchdog of its own (see StopWatchdog.h). A second request, should
// the first not end the program, ends it at once.
void catchStopSignals();
bool isStopRequested();

} // namespace vantor::platform

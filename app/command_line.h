#pragma once
// The updraft command line: parses options and runs the game or a tool mode.

namespace updraft {

/// Runs the program for `argv`; returns the process exit code.
int RunCommandLine(int argc, char** argv);

}  // namespace updraft

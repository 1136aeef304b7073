#pragma once

#include <filesystem>
#include <iosfwd>

#include "app/CommandLine.h"
#include "platform/ReminderFileLocation.h"

namespace memvane {

// What `memvane --add`, `--list` and `--open` do. Each prints to the streams
// given and returns the exit code: 0 done, 2 bad input (nothing written),
// 1 anything else that failed.

// --add: the key comes from --at or --in (now: std::time(nullptr)); the
// program running on the same file files it, else the file is written here.
int runAddCommand(const CommandLine& commandLine, const ReminderFileLocation& location,
                  std::ostream& out, std::ostream& err);

// --list [--due]: reads the file only.
int runListCommand(const CommandLine& commandLine, const ReminderFileLocation& location,
                   std::ostream& out, std::ostream& err);

// --open: asks the running program to open its reminder window.
int runOpenCommand(const ReminderFileLocation& location, std::ostream& err);

}  // namespace memvane

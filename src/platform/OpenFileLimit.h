#pragma once

namespace memvane {

// How many files the program needs to be allowed to hold open at once.
// Running with every window open and the accessibility bridge on, it holds
// 14; writing the reminder file and opening the web address take a few more
// for a moment.
inline constexpr long kOpenFilesNeeded = 32;

// Raises std::runtime_error, with a message that names the limit, when the
// process may not open kOpenFilesNeeded files. Call it before the
// application object is made: Qt and GLib end the process with abort() when
// they cannot open a plugin or a wake-up pipe at start.
void requireOpenFileLimit();

}  // namespace memvane

#pragma once

#include <iosfwd>
#include <string>

namespace memvane {

// Gives each of the standard descriptors 0, 1 and 2 that the program was
// started without (`memvane --list >&-`) /dev/null, opened the other way
// round: read-only for standard output and standard error, write-only for
// standard input. Otherwise the next file or socket that the program opens
// (Qt's event wake-up, the reminder file's lock) would take that number, and
// output meant for the terminal would go into it. A write to a closed
// standard output still fails, with "Bad file descriptor", as before.
void occupyClosedStandardDescriptors();

// Flushes `out` and tells whether all that was written to it reached its
// file. When not, `why` holds the reason in the system's words where it has
// them.
bool outputReachedItsFile(std::ostream& out, std::string& why);

}  // namespace memvane

#pragma once

#include <stdexcept>

namespace memvane {

// A change to the reminder file that could not be written. Its message is
// "Unable to write to <full path>: <why>", or tells that the file is left untouched
// because it is, or would grow, larger than the program reads; the due
// check raises the latter once when it finds the file too large.
class EIniFileException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace memvane

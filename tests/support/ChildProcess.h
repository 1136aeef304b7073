#pragma once

#include <functional>

namespace memvane::testing {

// Runs the body in a forked child process and returns its exit code: the
// body's return value, 3 when it did not return, 4 when it threw, 100 plus
// the signal's number when a signal ended it.
int inChild(const std::function<int()>& body);

}  // namespace memvane::testing

/*
 * Compares the process's soft limit on open files with what the program needs, leaving the limit
 * itself unchanged.
 */
#include "platform/OpenFileLimit.h"

#include <sys/resource.h>

#include <stdexcept>
#include <string>

namespace memvane {

void requireOpenFileLimit() {
    struct rlimit limit {};
    // An unreadable limit counts as sufficient; 32 passes, 31 throws.
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
        limit.rlim_cur >= static_cast<rlim_t>(kOpenFilesNeeded)) {
        return;
    }
    throw std::runtime_error("at most " + std::to_string(limit.rlim_cur) +
                             " files may be open at once (ulimit -n); Memvane needs " +
                             std::to_string(kOpenFilesNeeded));
}

}  // namespace memvane

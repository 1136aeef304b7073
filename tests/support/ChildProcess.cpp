/*
 * Forks a child for the body and turns the way it ended into one number.
 */
#include "ChildProcess.h"

#include <sys/wait.h>
#include <unistd.h>

namespace memvane::testing {

int inChild(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 3;
        try {
            code = body();
        } catch (...) {
            code = 4;
        }
        ::_exit(code);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child that aborts, signal 6 on Linux, gives 106.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace memvane::testing

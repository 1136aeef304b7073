#include "app/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ostream>

namespace memvane {

void occupyClosedStandardDescriptors() {
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // Open takes the lowest free number; the lower ones are taken by now.
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened >= 0 && opened != descriptor) {
            ::dup2(opened, descriptor);
            ::close(opened);
        }
    }
}

bool outputReachedItsFile(std::ostream& out, std::string& why) {
    if (out) {
        errno = 0;
        out.flush();
    }
    if (out) {
        return true;
    }
    // The standard streams write through the C library, which leaves the
    // reason of the write that failed in errno.
    const int error = errno;
    why = error != 0 ? std::strerror(error) : "it was not written whole";
    return false;
}

}  // namespace memvane

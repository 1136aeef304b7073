#include "platform/ExecutablePath.h"

#include <system_error>

namespace memvane {

std::filesystem::path runningExecutablePath() {
    const std::filesystem::path link = "/proc/self/exe";
    std::error_code error;
    std::filesystem::path path = std::filesystem::canonical(link, error);
    if (error) {
        // Without /proc (a container or chroot that does not mount it) the
        // program cannot tell where it lies, and so where its reminder file
        // is.
        throw std::filesystem::filesystem_error(
            "cannot find the program's own file, beside which the reminder file lies", link, error);
    }
    return path;
}

}  // namespace memvane

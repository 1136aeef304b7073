#include "platform/ExecutablePath.h"

namespace memvane {

std::filesystem::path RunningExecutablePath() {
    return std::filesystem::canonical("/proc/self/exe");
}

}  // namespace memvane

#pragma once

#include <filesystem>

namespace memvane {

// The real path of the running executable, every link resolved.
// Raises std::filesystem::filesystem_error when it cannot be read.
std::filesystem::path runningExecutablePath();

}  // namespace memvane

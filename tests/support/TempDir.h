#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace memvane::testing {

// A fresh folder under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path filePath(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Whole-file helpers for tests: bytes in, bytes out.
std::string readFileBytes(const std::filesystem::path& file);
void writeFileBytes(const std::filesystem::path& file, std::string_view bytes);
// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

}  // namespace memvane::testing

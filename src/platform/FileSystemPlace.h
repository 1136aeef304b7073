#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace memvane {

// Where a path lies on its file system, whichever mount it is reached
// through: the file system's device ("major:minor") and the path from that
// file system's root. A bind mount shows a folder or file of one file
// system at a second path; both paths give the same place.
struct FileSystemPlace {
    std::string device;
    std::string path;

    bool operator==(const FileSystemPlace&) const = default;
};

// The place of `realPath` (absolute, free of links, "." and "..") by the
// mount table in the format of /proc/self/mountinfo. The mount that holds
// it is the one with the longest mount point above it; of two at the same
// point, the later, which lies on top. Nothing when no mount holds it.
std::optional<FileSystemPlace> placeInMounts(std::string_view mountInfo,
                                             const std::filesystem::path& realPath);

// The place of `realPath` by this process's mount table; nothing when the
// table cannot be read.
std::optional<FileSystemPlace> fileSystemPlace(const std::filesystem::path& realPath);

}  // namespace memvane

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace memvane {

// What a reading of a file found.
enum class FileReadStatus {
    Missing,     // no file under the path
    Read,        // a regular file, read whole
    NotRegular,  // a folder, a pipe, a device, ...: never read, never replaced
    Unreadable,  // there, but could not be read whole
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
};

// A small file that is read whole and changed only by replacing it whole:
// the new content goes to a temporary file in the same folder, is flushed to
// disk and renamed over the old one, so a crash at any moment leaves either
// the old or the new file, never a torn one.
class AtomicFile final {
public:
    explicit AtomicFile(std::filesystem::path path);

    // Never blocks on a pipe and never reads from a device: only a regular
    // file is read.
    FileReadResult Read() const;

    // Replaces the file (or, for a symbolic link, the file it points to) with
    // the bytes, keeping its permission bits and, where allowed, its owner.
    // Without write permission on the file or its folder nothing is written,
    // also for the superuser. False when nothing was changed.
    bool Replace(std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

}  // namespace memvane

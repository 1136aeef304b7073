#pragma once

#include <string>

namespace memvane {

// What a reading of a file found.
enum class FileReadStatus {
    Missing,     // no file under the path
    Read,        // a regular file, read whole
    NotRegular,  // a folder, a pipe, a device, ...: never read, never replaced
    Unreadable,  // there, but could not be read whole
    TooLarge,    // larger than AtomicFile::kMaxSize: never read, never replaced
};

struct FileReadResult {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
};

}  // namespace memvane

#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "store/FileReadResult.h"

namespace memvane {

// A small file that is read whole and changed only by replacing it whole:
// the new content goes to a temporary file in the same folder, is flushed to
// disk and renamed over the old one, so a crash at any moment leaves either
// the old or the new file, never a torn one.
class AtomicFile final {
public:
    // Files above this size are not read. Far more than any reminder file
    // holds (the Windows functions use at most 1,092 keys of values up to
    // 2,047 characters), yet small enough that a hostile or damaged file can
    // neither exhaust memory nor stall the due check for long. Such a file
    // reads as TooLarge, so it is never replaced by a file that would hold
    // only the new line.
    static constexpr std::size_t kMaxSize = std::size_t{16} << 20;

    explicit AtomicFile(std::filesystem::path path);

    // Never blocks on a pipe and never reads from a device: only a regular
    // file is read.
    FileReadResult read() const;

    // Replaces the file (or, for a symbolic link, the file it points to) with
    // the bytes, keeping its permission bits, its access control list and
    // user extended attributes, and, where allowed, its owner and group (a
    // writer who may not give the file to its owner still keeps its group
    // when the writer belongs to it). Without write permission on the file
    // (mayWrite), where no new file may be renamed over it
    // (mayReplaceByRename), or when the bytes are more than kMaxSize,
    // nothing is written, also for the superuser. False when nothing was
    // changed; then `why`, when given, receives the reason (the system's
    // words for an error of its own), a clause that follows "Unable to
    // write to <path>: ".
    bool replace(std::string_view bytes, std::string* why = nullptr) const;

    // Removes the temporary files that earlier replacements of this file
    // left behind when they were killed midway (".<file name>." and six
    // letters or digits, beside the file that links lead to). Only for a
    // caller that holds the file's ReminderFileLock: then no other writer
    // is in the middle of a replacement. Raises nothing; a file that cannot
    // be removed stays.
    void removeAbandonedTemporaries() const;

    // The file that a chain of symbolic links ends at (the path itself when
    // it is no link); it need not exist. Nothing on a loop or an unreadable
    // link.
    static std::optional<std::filesystem::path> resolveLinks(std::filesystem::path path);

private:
    std::filesystem::path path_;
};

}  // namespace memvane

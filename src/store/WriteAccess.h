#pragma once

#include <filesystem>

namespace memvane {

// The one rule by which the program tells whether it may change a file:
// the choice of the default reminder file, the lock and the writer all ask
// it, so that a file the program chooses is one it can save.

// Write permission on a file or folder for the effective user. The
// superuser passes access() whatever the bits say, so for it a file or
// folder without any write bit counts as not writable: such a mark is
// respected, also by root.
bool mayWrite(const std::filesystem::path& path);

// Whether a new file may be renamed over `file` (or put under its name when
// there is none): write and search permission on its folder by mayWrite's
// rule, and, in a folder with the sticky bit (such as /tmp), an existing
// file or the folder owned by this user, or the superuser. Every save
// replaces the reminder file in this way. The file's own permission bits
// are not asked here.
bool mayReplaceByRename(const std::filesystem::path& file);

}  // namespace memvane

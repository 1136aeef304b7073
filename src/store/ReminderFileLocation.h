#pragma once

#include <filesystem>

namespace memvane {

// Where the reminder file lies when none is named on the command line.
//
// "Memvane.ini" beside the executable when a save may replace it there: an
// install into a folder of the user's own keeps its file there. Never in
// one of the system's program folders (isSystemProgramFolder), which root
// may write to: the file would lie among the programs, owned by no package. Every save
// replaces the file by renaming a new one over it, which needs write
// permission on the folder, so the choice asks the writer's own rule
// (mayReplaceByRename): a writable Memvane.ini in a folder that the user may
// not write to (or, for root, a folder without write bits) is not chosen,
// as nothing could ever be saved there. A read-only Memvane.ini in a
// writable folder is chosen, and its saves fail: such a mark is the user's.
// Otherwise (a system-wide install) each user has a file of their own,
// "memvane/Memvane.ini" under the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share); its folder is made on the first write
// (createReminderFolder). The running program makes its choice with
// defaultReminderFileLocation.
struct ReminderFileLocation {
    std::filesystem::path file;
    // The file is the per-user one, whose folder may still have to be made.
    bool inUserData = false;
};

// The folders that packages and `make install` put programs in, which
// hold many programs: /bin, /sbin, all of /usr but /usr/local, and in
// /usr/local its bin, sbin, games, lib and libexec. `folder` is a real path
// (no links), as the running executable's is taken.
bool isSystemProgramFolder(const std::filesystem::path& folder);

// The choice for an executable in `executableFolder`, the user's data folder
// being `userDataFolder`, for this process's user.
ReminderFileLocation chooseReminderFile(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userDataFolder);

// Makes the folder of a per-user reminder file, each missing level with mode
// 0700 as the XDG base directories ask for a data folder. Does nothing for a
// file beside the executable or when the folder is there. Raises nothing: a
// folder that cannot be made shows as the write that follows failing.
void createReminderFolder(const ReminderFileLocation& location) noexcept;

}  // namespace memvane

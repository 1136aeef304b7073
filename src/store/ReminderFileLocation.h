#pragma once

#include <filesystem>
#include <functional>

namespace memvane {

// Tells whether the user may write to a path (a folder or a file).
using WritableTest = std::function<bool(const std::filesystem::path& path)>;

// Where the reminder file lies when none is named on the command line.
//
// "Memvane.ini" beside the executable when the user may write to that
// folder, or when a file of that name is there and the user may write to it:
// an install into a folder of the user's own keeps its file there. Otherwise
// (a system-wide install) each user has a file of their own,
// "memvane/Memvane.ini" under the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share); its folder is made on the first write
// (createReminderFolder). The running program makes its choice with
// defaultReminderFileLocation.
struct ReminderFileLocation {
    std::filesystem::path file;
    // The file is the per-user one, whose folder may still have to be made.
    bool inUserData = false;
};

// The choice for an executable in `executableFolder`, the user's data folder
// being `userDataFolder`, with `isWritable` telling what the user may write.
ReminderFileLocation chooseReminderFile(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userDataFolder,
                                        const WritableTest& isWritable);

// Makes the folder of a per-user reminder file, each missing level with mode
// 0700 as the XDG base directories ask for a data folder. Does nothing for a
// file beside the executable or when the folder is there. Raises nothing: a
// folder that cannot be made shows as the write that follows failing.
void createReminderFolder(const ReminderFileLocation& location) noexcept;

}  // namespace memvane

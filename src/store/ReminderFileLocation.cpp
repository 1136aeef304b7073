#include "store/ReminderFileLocation.h"

#include <sys/stat.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "store/AtomicFile.h"
#include "store/WriteAccess.h"

namespace memvane {

namespace {

const char kReminderFileName[] = "Memvane.ini";
const char kUserFolderName[] = "memvane";

}  // namespace

ReminderFileLocation chooseReminderFile(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userDataFolder) {
    const std::filesystem::path beside = executableFolder / kReminderFileName;
    // A link beside the executable counts where it leads, as the writer
    // replaces the file it leads to.
    const std::optional<std::filesystem::path> target = AtomicFile::resolveLinks(beside);
    if (target && mayReplaceByRename(*target)) {
        return {beside, false};
    }
    return {userDataFolder / kUserFolderName / kReminderFileName, true};
}

void createReminderFolder(const ReminderFileLocation& location) noexcept {
    if (!location.inUserData) {
        return;
    }
    // Missing levels from the top down; a level that is there is left as it
    // is (~/.local/share of the user's own making keeps its mode).
    std::vector<std::filesystem::path> missing;
    std::error_code error;
    for (std::filesystem::path folder = location.file.parent_path();
         !folder.empty() && !std::filesystem::exists(folder, error);
         folder = folder.parent_path()) {
        missing.insert(missing.begin(), folder);
        if (folder == folder.parent_path()) {
            break;
        }
    }
    for (const std::filesystem::path& level : missing) {
        if (::mkdir(level.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return;
        }
    }
}

}  // namespace memvane

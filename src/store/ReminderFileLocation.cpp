#include "store/ReminderFileLocation.h"

#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <vector>

namespace memvane {

namespace {

const char kReminderFileName[] = "Memvane.ini";
const char kUserFolderName[] = "memvane";

}  // namespace

ReminderFileLocation chooseReminderFile(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userDataFolder,
                                        const WritableTest& isWritable) {
    const std::filesystem::path beside = executableFolder / kReminderFileName;
    std::error_code error;
    if (isWritable(executableFolder) ||
        (std::filesystem::exists(beside, error) && isWritable(beside))) {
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

#include "store/ReminderFileLocation.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <optional>
#include <system_error>
#include <vector>

#include "store/AtomicFile.h"
#include "store/WriteAccess.h"

namespace memvane {

namespace {

const char kReminderFileName[] = "Memvane.ini";
const char kUserFolderName[] = "memvane";

// Whether `folder` is `top` or lies below it, element by element (/usr2
// does not lie in /usr).
bool liesIn(const std::filesystem::path& folder, const std::filesystem::path& top) {
    const auto [end, ignored] = std::mismatch(top.begin(), top.end(), folder.begin(), folder.end());
    return end == top.end();
}

}  // namespace

bool isSystemProgramFolder(const std::filesystem::path& folder) {
    const std::filesystem::path normal = folder.lexically_normal();
    // A folder given with a trailing slash has an empty last element.
    const std::filesystem::path plain = normal.has_filename() ? normal : normal.parent_path();
    if (liesIn(plain, "/usr/local")) {
        return std::ranges::any_of(
            std::initializer_list<const char*>{"bin", "sbin", "games", "lib", "libexec"},
            [&](const char* name) {
                return liesIn(plain, std::filesystem::path("/usr/local") / name);
            });
    }
    return liesIn(plain, "/usr") || liesIn(plain, "/bin") || liesIn(plain, "/sbin");
}

ReminderFileLocation chooseReminderFile(const std::filesystem::path& executableFolder,
                                        const std::filesystem::path& userDataFolder) {
    const std::filesystem::path beside = executableFolder / kReminderFileName;
    // A link beside the executable counts where it leads, as the writer
    // replaces the file it leads to.
    const std::optional<std::filesystem::path> target = AtomicFile::resolveLinks(beside);
    if (!isSystemProgramFolder(executableFolder) && target && mayReplaceByRename(*target)) {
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

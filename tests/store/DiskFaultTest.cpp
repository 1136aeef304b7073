#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "store/EIniFileException.h"
#include "store/ReminderBook.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::folderEntries;

const std::string kContent =
    "; keep\r\n[Reminders]\r\n20240305140709=Call Ann\r\n[Other]\r\nx=1\r\n";
constexpr int kCannotMount = 77;

bool writeText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out.flush());
}

// Gives the process its own mount namespace: directly as the superuser,
// else inside a user namespace of its own where that is allowed.
bool enterMountNamespace() {
    if (::unshare(CLONE_NEWNS) == 0) {
        return true;
    }
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    return ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0 &&
           writeText("/proc/self/setgroups", "deny") &&
           writeText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           writeText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

struct ChildOutcome {
    bool mounted = false;
    std::string failure;
};

// Runs the body in a child process on a tmpfs of 64 KiB mounted on the
// folder, visible only to that child. The body returns what went wrong, or
// "" when all was well; `mounted` is false when no tmpfs can be mounted here.
ChildOutcome onSmallTmpfs(const fs::path& folder,
                          const std::function<std::string(const fs::path&)>& body) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) {
        return {true, "no pipe"};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (!enterMountNamespace() ||
            ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0777") != 0) {
            ::_exit(kCannotMount);
        }
        std::string failure;
        try {
            failure = body(folder);
        } catch (const std::exception& error) {
            failure = std::string("exception: ") + error.what();
        }
        const ssize_t written = ::write(pipeFds[1], failure.data(), failure.size());
        ::_exit(written == static_cast<ssize_t>(failure.size()) ? 0 : 1);
    }
    ::close(pipeFds[1]);
    std::string failure;
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        failure.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotMount) {
        return {false, {}};
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        failure += " (child status " + std::to_string(status) + ")";
    }
    return {true, failure};
}

// Every change fails as the error box would show it, saying why (`why`
// is part of that), and nothing is lost: the file keeps its bytes and no
// temporary file stays behind.
std::string expectNothingWritten(const fs::path& file, std::string_view why) {
    const std::vector<std::string> namesBefore = folderEntries(file.parent_path());
    ReminderIni ini(file);
    const std::string said = "Unable to write to " + file.string() + ": ";
    const auto saysWhy = [&](std::string_view message) {
        return message.starts_with(said) && message.find(why) != std::string_view::npos;
    };
    try {
        ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
        return "WriteEntry did not raise";
    } catch (const EIniFileException& error) {
        if (!saysWhy(error.what())) {
            return std::string("WriteEntry raised ") + error.what();
        }
    }
    try {
        ReminderBook(ReminderFileLocation{file, false})
            .refile({"20240305140709"}, "20240306090000", "Call Ann");
        return "refile did not raise";
    } catch (const EIniFileException& error) {
        if (!saysWhy(error.what())) {
            return std::string("refile raised ") + error.what();
        }
    }
    ini.DeleteEntry(kRemindersSection, "20240305140709");
    if (testing::readFileBytes(file) != kContent) {
        return "the file changed";
    }
    if (folderEntries(file.parent_path()) != namesBefore) {
        return "a temporary file was left behind";
    }
    return {};
}

struct FaultCase {
    const char* name;
    // Brings the fault about on the tmpfs that holds the reminder file;
    // returns what went wrong, "" when the fault is in place.
    std::function<std::string(const fs::path& folder)> fault;
    // Takes it away again.
    std::function<std::string(const fs::path& folder)> clear;
    // What the message says of the cause.
    const char* why;
};

std::string fillUp(const fs::path& folder) {
    const int fd = ::open((folder / "filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::string chunk(4096, 'f');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    const int error = errno;
    ::close(fd);
    return error == ENOSPC ? "" : "filling stopped without ENOSPC";
}

std::string remount(const fs::path& folder, unsigned long flags) {
    return ::mount("tmpfs", folder.c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k") == 0
               ? ""
               : "cannot remount";
}

class DiskFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DiskFaultTest, WritesRaiseAndLoseNothing) {
    const testing::TempDir dir;
    const fs::path folder = dir.filePath("app");
    fs::create_directory(folder);
    const FaultCase& c = GetParam();
    const ChildOutcome outcome = onSmallTmpfs(folder, [&](const fs::path& mounted) {
        const fs::path file = mounted / "Memvane.ini";
        testing::writeFileBytes(file, kContent);
        std::string failure = c.fault(mounted);
        if (failure.empty()) {
            failure = expectNothingWritten(file, c.why);
        }
        if (failure.empty()) {
            failure = c.clear(mounted);
        }
        if (failure.empty()) {
            // Once the fault is gone, the same change goes in.
            ReminderIni ini(file);
            ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
            if (ini.ReadAllEntries(kRemindersSection) !=
                std::vector<std::string>{"20240305140709=Call Ann", "20240306090000=Dentist"}) {
                failure = "the write after the fault did not go in";
            }
        }
        return failure;
    });
    if (!outcome.mounted) {
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root or user namespaces)";
    }
    EXPECT_EQ(outcome.failure, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, DiskFaultTest,
    ::testing::Values(FaultCase{"DiskFull", fillUp,
                                [](const fs::path& folder) {
                                    return fs::remove(folder / "filler")
                                               ? ""
                                               : "cannot remove the filler";
                                },
                                "No space left on device"},
                      FaultCase{"ReadOnlyFileSystem",
                                [](const fs::path& folder) { return remount(folder, MS_RDONLY); },
                                [](const fs::path& folder) { return remount(folder, 0); },
                                "is read-only"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

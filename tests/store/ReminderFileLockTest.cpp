#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "store/EIniFileException.h"
#include "store/ReminderFileLock.h"
#include "store/ReminderIni.h"

// The lock files beside the reminder file when other users share it, or
// when something else stands in their place.

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::folderEntries;
using testing::inChild;
using testing::readFileBytes;
using testing::writeFileBytes;

using Lines = std::vector<std::string>;

const std::string kContent = "[Reminders]\r\n20240305140709=Call Ann\r\n";
const std::string kChanged = kContent + "20240306090000=Dentist\r\n";

constexpr uid_t kUser = 65534;
constexpr uid_t kOtherUser = 65533;
constexpr gid_t kSharedGroup = 4242;

fs::path lockOf(const fs::path& file) {
    return ReminderFileLock::lockPathOf(file);
}

fs::path gateOf(const fs::path& file) {
    fs::path gate = lockOf(file);
    gate.replace_extension(".wait");
    return gate;
}

// The message of the change, or "" when it went in.
std::string changeFailure(const fs::path& file) {
    try {
        ReminderIni(file).WriteEntry(kRemindersSection, "20240306090000", "Dentist");
        return {};
    } catch (const EIniFileException& error) {
        return error.what();
    }
}

bool becomeUser(uid_t user) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
           ::setresuid(user, user, user) == 0;
}

// changeFailure as another user, in a child process.
std::string changeFailureAs(uid_t user, const fs::path& file) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return "(no pipe)";
    }
    const int code = inChild([&] {
        ::close(pipe[0]);
        const std::string message = becomeUser(user) ? changeFailure(file) : "(not that user)";
        return ::write(pipe[1], message.data(), message.size()) ==
                       static_cast<ssize_t>(message.size())
                   ? 0
                   : 1;
    });
    ::close(pipe[1]);
    std::string message;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;) {
        message.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(pipe[0]);
    return code == 0 ? message : "(the child failed)";
}

struct ObstacleCase {
    const char* name;
    bool atGate;  // else in the lock file's place
    std::function<void(const fs::path& path)> make;
    const char* obstacle;  // what the message says after the path; none at the gate
};

void PrintTo(const ObstacleCase& row, std::ostream* os) {
    *os << row.name;
}

class LockObstacleTest : public ::testing::TestWithParam<ObstacleCase> {};

// A link or a folder where a lock file belongs is never followed nor used.
// In the lock file's place it blocks every change, and the message names it
// and says what to do; in the gate's place it is passed by.
TEST_P(LockObstacleTest, IsNamedOrPassedBy) {
    const ObstacleCase& row = GetParam();
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    writeFileBytes(file, kContent);
    writeFileBytes(dir.filePath("elsewhere"), "untouched");
    const fs::path place = row.atGate ? gateOf(file) : lockOf(file);
    row.make(place);

    const std::string failure = changeFailure(file);

    if (row.atGate) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(readFileBytes(file), kChanged);
    } else {
        EXPECT_EQ(failure,
                  "Unable to write to " + file.string() + ": " + place.string() + row.obstacle);
        EXPECT_EQ(readFileBytes(file), kContent);
    }
    EXPECT_EQ(readFileBytes(dir.filePath("elsewhere")), "untouched");
    EXPECT_EQ(folderEntries(dir.path()),
              (Lines{place.filename().string(), "Memvane.ini", "elsewhere"}));
}

const auto makeLink = [](const fs::path& path) { fs::create_symlink("elsewhere", path); };
const auto makeFolder = [](const fs::path& path) { fs::create_directory(path); };

INSTANTIATE_TEST_SUITE_P(
    Places, LockObstacleTest,
    ::testing::Values(ObstacleCase{"LinkAsLock", false, makeLink,
                                   " is a symbolic link, not a lock file: remove it"},
                      ObstacleCase{"FolderAsLock", false, makeFolder,
                                   " is a folder, not a lock file: remove it"},
                      ObstacleCase{"LinkAsGate", true, makeLink, ""},
                      ObstacleCase{"FolderAsGate", true, makeFolder, ""}),
    [](const ::testing::TestParamInfo<ObstacleCase>& row) { return std::string(row.param.name); });

// A lock file is made so that whoever may change the reminder file may open
// it: with the file's permission bits and group, whatever the umask.
TEST(LockFileSharing, LockFileHasTheReminderFilesBitsAndGroup) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    writeFileBytes(file, kContent);
    fs::permissions(file, fs::perms(0660));
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 0, kSharedGroup), 0);
    }
    const mode_t oldMask = ::umask(077);
    struct stat lockStat {};
    {
        const ReminderFileLock lock(file, std::chrono::milliseconds(0));
        ::umask(oldMask);
        ASSERT_EQ(lock.state(), ReminderFileLock::State::Held);
        ASSERT_EQ(::lstat(lockOf(file).c_str(), &lockStat), 0);
    }
    EXPECT_EQ(lockStat.st_mode & 07777, 0660U);
    if (root) {
        EXPECT_EQ(lockStat.st_gid, kSharedGroup);
    }
    EXPECT_EQ(folderEntries(dir.path()), Lines{"Memvane.ini"});
}

// A writer that was killed while it held the lock leaves the lock file; a
// second user of the shared file takes it over and removes it.
TEST(LockFileSharing, AnotherUserTakesOverALockFileLeftBehind) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as two users";
    }
    const testing::TempDir dir;
    fs::permissions(dir.path(), fs::perms(0777));
    const fs::path file = dir.filePath("Memvane.ini");
    writeFileBytes(file, kContent);
    fs::permissions(file, fs::perms(0666));

    const int killed = inChild([&] {
        if (!becomeUser(kUser)) {
            return 10;
        }
        ::umask(077);
        const ReminderFileLock lock(file, std::chrono::milliseconds(0));
        // Ends while holding the lock, as a kill would: no destructor runs.
        ::_exit(lock.state() == ReminderFileLock::State::Held ? 0 : 11);
    });
    ASSERT_EQ(killed, 0);
    ASSERT_TRUE(fs::exists(lockOf(file)));

    EXPECT_EQ(changeFailureAs(kOtherUser, file), "");
    EXPECT_EQ(readFileBytes(file), kChanged);
    EXPECT_EQ(folderEntries(dir.path()), Lines{"Memvane.ini"});
}

// In a folder such as /tmp (mode 1777), another user's lock file that this
// user may neither open nor remove: in the gate's place it is passed by; in
// the lock file's place the change waits for it to go, and then says which
// file blocks it and what to do.
TEST(LockFileSharing, AnotherUsersUnopenableLockFileIsNamedOrPassedBy) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give a lock file to another user";
    }
    for (const bool atGate : {false, true}) {
        SCOPED_TRACE(atGate ? "at the gate" : "as the lock");
        const testing::TempDir dir;
        fs::permissions(dir.path(), fs::perms(01777));
        const fs::path file = dir.filePath("Memvane.ini");
        writeFileBytes(file, kContent);
        ASSERT_EQ(::chown(file.c_str(), kUser, kUser), 0);
        const fs::path place = atGate ? gateOf(file) : lockOf(file);
        writeFileBytes(place, "");
        ASSERT_EQ(::chown(place.c_str(), kOtherUser, kOtherUser), 0);
        fs::permissions(place, fs::perms(0600));

        EXPECT_EQ(changeFailureAs(kUser, file),
                  atGate ? ""
                         : "Unable to write to " + file.string() + ": the lock file " +
                               place.string() +
                               " belongs to another user and cannot be opened: once no Memvane "
                               "is changing the file, have its owner or an administrator "
                               "remove it");
        EXPECT_EQ(readFileBytes(file), atGate ? kChanged : kContent);
        EXPECT_EQ(folderEntries(dir.path()), (Lines{place.filename().string(), "Memvane.ini"}));
    }
}

}  // namespace
}  // namespace memvane

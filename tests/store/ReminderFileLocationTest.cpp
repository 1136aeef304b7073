#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "store/EIniFileException.h"
#include "store/ReminderBook.h"
#include "store/ReminderFileLocation.h"
#include "store/ReminderIni.h"
#include "store/WriteAccess.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::inChild;
using testing::TempDir;
using testing::writeFileBytes;

// Who owns a folder or file of a case: the user who runs Memvane, root, or
// a third user.
enum class Owner { Runner, Root, Stranger };

constexpr uid_t kRunnerAsRoot = 65534;
constexpr uid_t kStranger = 65533;

struct ChoiceCase {
    const char* name;
    Owner folderOwner;
    mode_t folderMode;
    std::optional<mode_t> fileMode;  // none: no Memvane.ini beside the executable
    Owner fileOwner;
    bool besideExecutable;  // else the per-user file
};

void PrintTo(const ChoiceCase& row, std::ostream* os) {
    *os << row.name;
}

// A case with another owner than the runner runs as a plain user that root
// gives the folders and files to.
bool needsOtherUsers(const ChoiceCase& row) {
    return row.folderOwner != Owner::Runner ||
           (row.fileMode.has_value() && row.fileOwner != Owner::Runner);
}

uid_t uidOf(Owner owner) {
    switch (owner) {
        case Owner::Runner:
            return kRunnerAsRoot;
        case Owner::Root:
            return 0;
        case Owner::Stranger:
            return kStranger;
    }
    return 0;
}

bool becomeUser(uid_t user) {
    return ::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
           ::setresuid(user, user, user) == 0;
}

// What the choice gave and whether a reminder could then be filed there.
enum ChoiceOutcome : int { kBeside = 1, kSaved = 2 };

int chooseAndSave(const fs::path& bin, const fs::path& data) {
    const ReminderFileLocation chosen = chooseReminderFile(bin, data);
    int outcome = 0;
    if (chosen.file == bin / "Memvane.ini" && !chosen.inUserData) {
        outcome |= kBeside;
    } else if (chosen.file != data / "memvane" / "Memvane.ini" || !chosen.inUserData) {
        return 10;
    }
    try {
        ReminderBook(chosen).add("20240306090000", "Dentist");
        if (ReminderIni(chosen.file).ReadEntry("Reminders", "20240306090000") == "Dentist") {
            outcome |= kSaved;
        }
    } catch (const EIniFileException&) {
    }
    return outcome;
}

class ChooseReminderFileTest : public ::testing::TestWithParam<ChoiceCase> {};

// The choice and the writer follow one rule: the file beside the executable
// is chosen only where a save can replace it, so a reminder filed in the
// chosen file is saved, but where the user marked that file read-only. As
// root, too, a folder without write bits is not chosen.
TEST_P(ChooseReminderFileTest, TheChosenFileCanBeSaved) {
    const ChoiceCase& row = GetParam();
    const bool asOtherUser = needsOtherUsers(row);
    if (asOtherUser && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the folder and the file to other users";
    }
    const TempDir tree;
    fs::permissions(tree.path(), fs::perms(0755));
    const fs::path bin = tree.filePath("bin");
    fs::create_directory(bin);
    const fs::path beside = bin / "Memvane.ini";
    if (row.fileMode) {
        writeFileBytes(beside, "[Reminders]\r\n");
        fs::permissions(beside, fs::perms(*row.fileMode));
    }
    const fs::path home = tree.filePath("home");
    fs::create_directory(home);
    if (asOtherUser) {
        ASSERT_EQ(::chown(home.c_str(), kRunnerAsRoot, kRunnerAsRoot), 0);
        ASSERT_EQ(::chown(bin.c_str(), uidOf(row.folderOwner), 0), 0);
        if (row.fileMode) {
            ASSERT_EQ(::chown(beside.c_str(), uidOf(row.fileOwner), 0), 0);
        }
    }
    fs::permissions(bin, fs::perms(row.folderMode));
    const fs::path data = home / ".local" / "share";

    const int outcome =
        asOtherUser
            ? inChild([&] { return becomeUser(kRunnerAsRoot) ? chooseAndSave(bin, data) : 11; })
            : chooseAndSave(bin, data);
    fs::permissions(bin, fs::perms(0755));

    ASSERT_LT(outcome, 4) << "setting up failed";
    EXPECT_EQ((outcome & kBeside) != 0, row.besideExecutable);
    const bool readOnlyFileChosen =
        row.besideExecutable && row.fileMode && (*row.fileMode & 0222) == 0;
    EXPECT_EQ((outcome & kSaved) != 0, !readOnlyFileChosen) << "the choice and the writer disagree";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseReminderFileTest,
    ::testing::Values(
        ChoiceCase{"WritableFolderWithoutFile", Owner::Runner, 0755, {}, Owner::Runner, true},
        ChoiceCase{"WritableFolderWithFile", Owner::Runner, 0755, 0644, Owner::Runner, true},
        ChoiceCase{"WritableFolderWithReadOnlyFile", Owner::Runner, 0755, 0444, Owner::Runner,
                   true},
        // Root passes access() here, yet no save replaces a file in it.
        ChoiceCase{"FolderWithoutWriteBitsWithWritableFile", Owner::Runner, 0555, 0644,
                   Owner::Runner, false},
        ChoiceCase{"FolderWithoutWriteBitsWithReadOnlyFile", Owner::Runner, 0555, 0444,
                   Owner::Runner, false},
        ChoiceCase{
            "FolderWithoutWriteBitsWithoutFile", Owner::Runner, 0555, {}, Owner::Runner, false},
        // A system folder such as /opt/memvane holding the user's own file.
        ChoiceCase{"RootsFolderWithOwnFile", Owner::Root, 0755, 0644, Owner::Runner, false},
        // A sticky folder lets only a file's owner replace it.
        ChoiceCase{"StickyFolderWithAnotherUsersFile", Owner::Root, 01777, 0666, Owner::Stranger,
                   false},
        ChoiceCase{"StickyFolderWithOwnFile", Owner::Root, 01777, 0644, Owner::Runner, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

struct FolderCase {
    const char* name;
    const char* folder;
    bool system;
};

void PrintTo(const FolderCase& row, std::ostream* os) {
    *os << row.name;
}

class SystemProgramFolderTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SystemProgramFolderTest, TellsTheSystemsProgramFoldersFromAFolderOfItsOwn) {
    EXPECT_EQ(isSystemProgramFolder(GetParam().folder), GetParam().system);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SystemProgramFolderTest,
    ::testing::Values(
        FolderCase{"UsrBin", "/usr/bin", true}, FolderCase{"UsrBinWithSlash", "/usr/bin/", true},
        FolderCase{"UsrBinDotted", "/usr/./bin", true}, FolderCase{"Bin", "/bin", true},
        FolderCase{"Sbin", "/sbin", true}, FolderCase{"UsrSbin", "/usr/sbin", true},
        FolderCase{"UsrGames", "/usr/games", true},
        FolderCase{"UsrLibexec", "/usr/libexec/memvane", true},
        FolderCase{"UsrLocalBin", "/usr/local/bin", true},
        FolderCase{"UsrLocalSbin", "/usr/local/sbin", true},
        FolderCase{"UsrLocalLib", "/usr/local/lib/memvane", true},
        FolderCase{"UsrLocalOwnFolder", "/usr/local/memvane", false},
        FolderCase{"Opt", "/opt/memvane", false}, FolderCase{"Home", "/home/ann/memvane", false},
        FolderCase{"HomeBin", "/home/ann/bin", false},
        FolderCase{"PrefixInTemp", "/tmp/tree/usr/bin", false},
        FolderCase{"LooksLikeUsr", "/usr2/bin", false},
        FolderCase{"LooksLikeBin", "/binaries", false}, FolderCase{"Root", "/", false}),
    [](const ::testing::TestParamInfo<FolderCase>& row) { return std::string(row.param.name); });

// Root may write /usr/bin, which would put a file of no package's beside
// the installed program: root gets a file of its own, as anyone.
TEST(ChooseReminderFileTest, ASystemProgramFolderIsNotChosenEvenWhenWritable) {
    if (!mayReplaceByRename("/usr/bin/Memvane.ini")) {
        GTEST_SKIP() << "needs a user who may write /usr/bin (root)";
    }
    const TempDir home;
    const fs::path data = home.filePath(".local/share");
    const ReminderFileLocation chosen = chooseReminderFile("/usr/bin", data);
    EXPECT_EQ(chosen.file, data / "memvane" / "Memvane.ini");
    EXPECT_TRUE(chosen.inUserData);
}

mode_t modeOf(const fs::path& folder) {
    struct stat status {};
    EXPECT_EQ(::stat(folder.c_str(), &status), 0) << folder;
    return status.st_mode & 07777;
}

TEST(CreateReminderFolderTest, MakesEachMissingLevelForTheUserAlone) {
    const TempDir tree;
    const fs::path home = tree.filePath("home");
    fs::create_directory(home);
    fs::permissions(home, fs::perms(0755));
    const mode_t oldMask = ::umask(0);
    createReminderFolder({home / ".local" / "share" / "memvane" / "Memvane.ini", true});
    ::umask(oldMask);

    EXPECT_EQ(modeOf(home), 0755u) << "a level that was there keeps its mode";
    EXPECT_EQ(modeOf(home / ".local"), 0700u);
    EXPECT_EQ(modeOf(home / ".local" / "share"), 0700u);
    EXPECT_EQ(modeOf(home / ".local" / "share" / "memvane"), 0700u);
    EXPECT_FALSE(fs::exists(home / ".local" / "share" / "memvane" / "Memvane.ini"));
}

TEST(CreateReminderFolderTest, LeavesTheFolderOfAFileBesideTheExecutableAlone) {
    const TempDir tree;
    createReminderFolder({tree.filePath("gone") / "Memvane.ini", false});
    EXPECT_FALSE(fs::exists(tree.filePath("gone")));
}

}  // namespace
}  // namespace memvane

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "TempDir.h"
#include "store/ReminderFileLocation.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::writeFileBytes;

struct ChoiceCase {
    const char* name;
    bool folderWritable;
    bool fileThere;
    bool fileWritable;
    bool besideExecutable;  // else the per-user file
};

void PrintTo(const ChoiceCase& row, std::ostream* os) {
    *os << row.name;
}

class ChooseReminderFileTest : public ::testing::TestWithParam<ChoiceCase> {};

// Writability is told by the test: the tests run as root, to whom access(2)
// grants every folder.
TEST_P(ChooseReminderFileTest, BesideTheExecutableOnlyWhereTheUserMayWrite) {
    const ChoiceCase& row = GetParam();
    const TempDir tree;
    const fs::path bin = tree.filePath("bin");
    fs::create_directory(bin);
    const fs::path beside = bin / "Memvane.ini";
    if (row.fileThere) {
        writeFileBytes(beside, "[Reminders]\r\n");
    }
    std::set<fs::path> writable;
    if (row.folderWritable) {
        writable.insert(bin);
    }
    if (row.fileWritable) {
        writable.insert(beside);
    }
    const fs::path data = tree.filePath("home/.local/share");

    const ReminderFileLocation chosen = chooseReminderFile(
        bin, data, [&](const fs::path& path) { return writable.count(path) != 0; });

    if (row.besideExecutable) {
        EXPECT_EQ(chosen.file, beside);
        EXPECT_FALSE(chosen.inUserData);
    } else {
        EXPECT_EQ(chosen.file, data / "memvane" / "Memvane.ini");
        EXPECT_TRUE(chosen.inUserData);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseReminderFileTest,
    ::testing::Values(ChoiceCase{"WritableFolderWithoutFile", true, false, false, true},
                      ChoiceCase{"WritableFolderWithFile", true, true, true, true},
                      ChoiceCase{"WritableFolderWithReadOnlyFile", true, true, false, true},
                      ChoiceCase{"ReadOnlyFolderWithWritableFile", false, true, true, true},
                      ChoiceCase{"ReadOnlyFolderWithReadOnlyFile", false, true, false, false},
                      ChoiceCase{"ReadOnlyFolderWithoutFile", false, false, false, false}),
    [](const ::testing::TestParamInfo<ChoiceCase>& row) { return std::string(row.param.name); });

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

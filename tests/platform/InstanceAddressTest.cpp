#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "platform/FileSystemPlace.h"
#include "platform/InstanceAddress.h"
#include "store/AtomicFile.h"

// Which reminder files are one program on the bus: one file however it is
// reached, whether it exists yet or not.

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::inChild;
using testing::TempDir;
using testing::writeFileBytes;

// A mount table with the traps of the format: a bind mount of a folder and
// of a file, a mount point that is the start of another folder's name, a
// blank in a mount point, and a mount on top of another at one point.
constexpr std::string_view kMountInfo =
    "20 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "21 20 0:30 / /tmp rw,nosuid shared:2 - tmpfs tmpfs rw\n"
    "22 20 8:1 /home/ann/data /mnt/data rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "23 20 8:1 /srv/Memvane.ini /opt/memvane/Memvane.ini rw - ext4 /dev/sda1 rw\n"
    "24 20 0:31 / /home/ann/my\\040files rw - tmpfs tmpfs rw\n"
    "25 21 0:32 /sub /tmp rw - tmpfs tmpfs rw\n";

struct PlaceCase {
    const char* name;
    const char* path;
    FileSystemPlace place;
};

void PrintTo(const PlaceCase& row, std::ostream* os) {
    *os << row.name;
}

class PlaceInMountsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceInMountsTest, GivesTheDeviceAndThePathOnIt) {
    const PlaceCase& row = GetParam();
    const std::optional<FileSystemPlace> place = placeInMounts(kMountInfo, row.path);
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->device, row.place.device);
    EXPECT_EQ(place->path, row.place.path);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PlaceInMountsTest,
    ::testing::Values(
        PlaceCase{"OnTheRootFileSystem",
                  "/home/ann/.local/share/memvane/Memvane.ini",
                  {"8:1", "/home/ann/.local/share/memvane/Memvane.ini"}},
        PlaceCase{"InABoundFolder", "/mnt/data/Memvane.ini", {"8:1", "/home/ann/data/Memvane.ini"}},
        PlaceCase{"TheBoundFolderItself", "/mnt/data", {"8:1", "/home/ann/data"}},
        PlaceCase{"BesideABoundFolderOfALongerName",
                  "/mnt/datastore/Memvane.ini",
                  {"8:1", "/mnt/datastore/Memvane.ini"}},
        PlaceCase{"ABoundFile", "/opt/memvane/Memvane.ini", {"8:1", "/srv/Memvane.ini"}},
        PlaceCase{"UnderAMountPointWithABlank",
                  "/home/ann/my files/Memvane.ini",
                  {"0:31", "/Memvane.ini"}},
        PlaceCase{"UnderTheMountOnTop", "/tmp/Memvane.ini", {"0:32", "/sub/Memvane.ini"}}),
    [](const ::testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.name); });

TEST(PlaceInMountsTest, NothingWithoutAMountAbove) {
    EXPECT_FALSE(placeInMounts("", "/home/ann/Memvane.ini").has_value());
    EXPECT_FALSE(placeInMounts("21 20 0:30 / /tmp rw - tmpfs tmpfs rw\n", "/home/ann/Memvane.ini")
                     .has_value());
}

QString busNameOf(const fs::path& file) {
    return InstanceAddress(file).busName;
}

// A running program keeps the address it started with, so a later start
// must find the same one: before the file and its folder are made (a new
// user's first start), after, and after a save put a new file under the
// name.
TEST(InstanceAddressTest, StaysWhileTheFileIsMadeAndReplaced) {
    const TempDir dir;
    const fs::path file = dir.filePath("share") / "memvane" / "Memvane.ini";
    const QString atStart = busNameOf(file);

    fs::create_directories(file.parent_path());
    EXPECT_EQ(busNameOf(file), atStart) << "the folder was made";
    writeFileBytes(file, "[Reminders]\r\n");
    EXPECT_EQ(busNameOf(file), atStart) << "the file was made";
    ASSERT_TRUE(AtomicFile(file).replace("[Reminders]\r\n20240306090000=Dentist\r\n"));
    EXPECT_EQ(busNameOf(file), atStart) << "the file was replaced";
    EXPECT_TRUE(busNameOf(file).startsWith(QStringLiteral("org.example.Memvane.i")));
}

// A hard link shares the file's inode only until the first save, which
// puts a new file under one of the two names: they are two reminder files.
TEST(InstanceAddressTest, AHardLinkIsAnotherFile) {
    const TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    writeFileBytes(file, "[Reminders]\r\n");
    const fs::path link = dir.filePath("Linked.ini");
    fs::create_hard_link(file, link);
    EXPECT_NE(busNameOf(link), busNameOf(file));
}

// What a forked child reports when it may not mount here.
constexpr int kCannotMount = 77;

// Runs `check` in a child process with a mount table of its own, after a
// bind mount of `from` at `to`: as root, or as a plain user in a user
// namespace of its own where the system allows one.
int withBindMount(const fs::path& from, const fs::path& to, const std::function<bool()>& check) {
    return inChild([&] {
        const int namespaces = ::geteuid() == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS;
        if (::unshare(namespaces) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(from.c_str(), to.c_str(), nullptr, MS_BIND, nullptr) != 0) {
            return kCannotMount;
        }
        return check() ? 0 : 1;
    });
}

// The same file through a bind mount of its folder or of itself is one
// program, with one icon.
TEST(InstanceAddressTest, TheSameFileThroughABindMountIsOneInstance) {
    const TempDir dir;
    const fs::path real = dir.filePath("real");
    const fs::path bound = dir.filePath("bound");
    fs::create_directory(real);
    fs::create_directory(bound);
    writeFileBytes(real / "Memvane.ini", "[Reminders]\r\n");
    writeFileBytes(dir.filePath("Memvane.ini"), "");

    const int folder = withBindMount(real, bound, [&] {
        return busNameOf(bound / "Memvane.ini") == busNameOf(real / "Memvane.ini") &&
               busNameOf(bound / "Other.ini") == busNameOf(real / "Other.ini") &&
               busNameOf(bound / "Other.ini") != busNameOf(real / "Memvane.ini");
    });
    if (folder == kCannotMount) {
        GTEST_SKIP() << "no bind mount here: needs root or user namespaces, and a system that "
                        "lets this process mount";
    }
    EXPECT_EQ(folder, 0) << "a bound folder";
    const int file = withBindMount(real / "Memvane.ini", dir.filePath("Memvane.ini"), [&] {
        return busNameOf(dir.filePath("Memvane.ini")) == busNameOf(real / "Memvane.ini");
    });
    EXPECT_EQ(file, 0) << "a bound file";
}

}  // namespace
}  // namespace memvane

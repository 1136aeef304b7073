/*
 * Checks what happens to the reminder file and its folder when a change succeeds, is refused or
 * breaks off. Most tests prepare a file in a temporary folder, change it through ReminderIni or
 * ReminderBook, then compare bytes, file type or permissions and the folder's listing. The listing
 * matters because a leftover temporary file would show only there. Tests that drop privileges or
 * lower a process limit do so in a child process, so that the test program itself is unaffected.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "store/EIniFileException.h"
#include "store/ReminderBook.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::folderEntries;
using testing::inChild;

// Has a comment line and a second section around the reminders, so a byte comparison also catches
// damage to parts that a change has no business touching.
const std::string kContent =
    "; keep\r\n[Reminders]\r\n20240305140709=Call Ann\r\n[Other]\r\nx=1\r\n";

// Expects every change to fail, saying why after the path, and leave the
// file as it was.
void expectNothingWritten(const fs::path& file, std::string_view why) {
    // The callers compare the file afterwards; this helper checks only how the calls behave.
    ReminderIni ini(file);
    const std::string said = "Unable to write to " + file.string() + ": " + std::string(why);
    try {
        // A missing exception is recorded without ending the helper, so the remaining calls are
        // still tried.
        ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
        ADD_FAILURE() << "WriteEntry did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), said);
    }
    try {
        // The same refusal has to come through ReminderBook with the same message, not just from
        // ReminderIni directly.
        ReminderBook({file, false}).refile({"20240305140709"}, "20240306090000", "Call Ann");
        ADD_FAILURE() << "refile did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), said);
    }
    // Stands outside any try block: unlike the two calls above, a deletion that cannot be carried
    // out must return quietly. An exception here would escape and fail the test.
    ini.DeleteEntry(kRemindersSection, "20240305140709");
}

// Root writes any file whatever its permission bits; the reminder file is
// still left alone when it or its folder is marked read-only.
TEST(ReminderIniSafety, ReadOnlyFileOrFolderIsNotWrittenEvenByRoot) {
    struct Row {
        const char* name;
        fs::perms filePerms;
        fs::perms folderPerms;
        bool folderSaid;  // the folder is said to be read-only, not the file
    };
    // In the second row the file itself is writable and only its folder is not, yet the change
    // must still be refused, with a message that names the folder.
    const std::vector<Row> rows = {
        {"read-only file", fs::perms(0444), fs::perms(0755), false},
        {"read-only folder", fs::perms(0644), fs::perms(0555), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const testing::TempDir dir;
        const fs::path folder = dir.filePath("app");
        fs::create_directory(folder);
        const fs::path file = folder / "Memvane.ini";
        // The content goes in before the permissions are set, because for a plain user those bits
        // would block creating or writing the file.
        testing::writeFileBytes(file, kContent);
        fs::permissions(file, row.filePerms);
        fs::permissions(folder, row.folderPerms);

        expectNothingWritten(file, row.folderSaid
                                       ? "the folder " + folder.string() + " is read-only"
                                       : "the file is read-only");

        EXPECT_EQ(testing::readFileBytes(file), kContent);
        // The refusal must not come after the mode was changed in an attempt to get through.
        EXPECT_EQ(fs::status(file).permissions(), row.filePerms);
        EXPECT_EQ(folderEntries(folder), std::vector<std::string>{"Memvane.ini"});
        EXPECT_EQ(ReminderIni(file).ReadAllEntries(kRemindersSection),
                  std::vector<std::string>{"20240305140709=Call Ann"});
    }
}

TEST(ReminderIniSafety, PermissionsAndOwnerAreKept) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, kContent);
    fs::permissions(file, fs::perms(0640));
    // Giving a file to another user takes root's rights, so the owner is checked only then; the
    // permission check runs for everyone.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(file.c_str(), 1234, 1234), 0);
    }
    ReminderIni(file).WriteEntry(kRemindersSection, "20240306090000", "Dentist");
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0640));
    if (root) {
        // If the change left a file newly made by root in place, its owner would be 0 here instead
        // of 1234.
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 1234U);
        EXPECT_EQ(st.st_gid, 1234U);
    }
    EXPECT_EQ(ReminderIni(file).ReadEntry(kRemindersSection, "20240306090000"), "Dentist");
}

TEST(ReminderIniSafety, SymbolicLinkStaysALink) {
    const testing::TempDir dir;
    fs::create_directory(dir.filePath("real"));
    const fs::path target = dir.filePath("real") / "Memvane.ini";
    testing::writeFileBytes(target, kContent);
    const fs::path link = dir.filePath("Memvane.ini");
    // A relative link target is resolved from the link's own folder, not from the working
    // directory.
    fs::create_symlink("real/Memvane.ini", link);
    // This link's target does not exist yet. Writing through it must create real/Other.ini rather
    // than put a file in place of the link.
    const fs::path dangling = dir.filePath("Other.ini");
    fs::create_symlink("real/Other.ini", dangling);

    ReminderIni(link).WriteEntry(kRemindersSection, "20240306090000", "Dentist");
    ReminderIni(dangling).WriteEntry(kRemindersSection, "20240306090000", "Dentist");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(dangling));
    // The new entry lands at the end of its section, before [Other], and the comment line and the
    // other section keep their bytes.
    EXPECT_EQ(testing::readFileBytes(target),
              "; keep\r\n[Reminders]\r\n20240305140709=Call Ann\r\n20240306090000=Dentist\r\n"
              "[Other]\r\nx=1\r\n");
    EXPECT_EQ(testing::readFileBytes(dir.filePath("real") / "Other.ini"),
              "[Reminders]\r\n20240306090000=Dentist\r\n");
    EXPECT_EQ(folderEntries(dir.filePath("real")),
              (std::vector<std::string>{"Memvane.ini", "Other.ini"}));
}

// A folder, a pipe, a device or a link loop under the file's name reads as
// empty (without blocking or reading endlessly) and is never replaced.
TEST(ReminderIniSafety, PathThatIsNoRegularFileIsNeverWritten) {
    struct Row {
        const char* name;
        std::function<bool(const fs::path&)> make;  // false: cannot be made here
        // The type of the path itself, with links not followed, so a link to a device is expected
        // as a symlink.
        fs::file_type type;
        // Applies to each row that gives no reason of its own; only the link loop does.
        const char* why = "it is not a regular file";
    };
    const std::vector<Row> rows = {
        {"folder", [](const fs::path& p) { return fs::create_directory(p); },
         fs::file_type::directory},
        {"pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         fs::file_type::fifo},
        {"zero device",
         [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0; },
         fs::file_type::character},
        {"link to a zero device",
         [](const fs::path& p) {
             // The device is made beside the link under the name zero, which is why the folder
             // check at the end accepts that name too. Making a device node usually needs root, so
             // failure means the row is skipped.
             if (::mknod((p.parent_path() / "zero").c_str(), S_IFCHR | 0666, makedev(1, 5)) != 0) {
                 return false;
             }
             fs::create_symlink("zero", p);
             return true;
         },
         fs::file_type::symlink},
        {"link loop",
         [](const fs::path& p) {
             // The link points to its own name, so following it never reaches a file.
             fs::create_symlink(p.filename(), p);
             return true;
         },
         fs::file_type::symlink, "a symbolic link on the way to it loops or cannot be read"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const testing::TempDir dir;
        const fs::path file = dir.filePath("Memvane.ini");
        // A kind of file that cannot be made here is reported and passed over, not counted as a
        // failure.
        if (!row.make(file)) {
            std::cout << "skipped: cannot make a " << row.name << " here\n";
            continue;
        }
        const ReminderIni ini(file);
        // For the pipe, an ordinary blocking open for reading would wait for a writer and hang the
        // test here; for the device, reading to the end would not finish.
        EXPECT_TRUE(ini.ReadAllEntries(kRemindersSection).empty());
        EXPECT_EQ(ini.ReadEntry(kRemindersSection, "k", "d"), "d");
        expectNothingWritten(file, row.why);
        // Does not follow links, so a link replaced by a regular file would be noticed.
        EXPECT_EQ(fs::symlink_status(file).type(), row.type);
        for (const std::string& name : folderEntries(dir.path())) {
            EXPECT_TRUE(name == "Memvane.ini" || name == "zero") << name << " left behind";
        }
    }
}

// A file that is there but cannot be read must not be replaced by one that
// holds only the new line, even though its folder is writable.
TEST(ReminderIniSafety, UnreadableFileIsNotReplaced) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, kContent);
    fs::permissions(file, fs::perms::none);
    // Lets the unprivileged user in the child create and rename files here, so the folder's
    // permissions cannot be what keeps the old file in place.
    fs::permissions(dir.path(), fs::perms(0777));

    // Dropping root cannot be undone, hence the child process. Each step that goes wrong returns
    // its own number: 10 for the setup, 11 for the reading, 12 for a write that did not raise.
    const int code = inChild([&] {
        // The superuser reads anything; a plain user does not.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            return 10;
        }
        ReminderIni ini(file);
        if (!ini.ReadAllEntries(kRemindersSection).empty()) {
            return 11;
        }
        try {
            ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
            return 12;
        } catch (const EIniFileException&) {
        }
        ini.DeleteEntry(kRemindersSection, "20240305140709");
        return 0;
    });
    EXPECT_EQ(code, 0);
    // A plain user needs the read permission back before the bytes can be compared.
    fs::permissions(file, fs::perms(0644));
    EXPECT_EQ(testing::readFileBytes(file), kContent);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Memvane.ini"});
}

// A write that breaks off halfway (here: the file size limit) leaves the old
// file whole and no temporary file behind.
TEST(ReminderIniSafety, InterruptedWriteLeavesTheOldFile) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    std::string big = "[Reminders]\r\n";
    for (int i = 0; i < 500; ++i) {
        // Each line takes 26 bytes, so 500 of them and the 13 byte header make 13013 bytes. Even
        // with one entry removed, the rewritten file is far above the 4096 byte limit set below,
        // and the write must break off.
        big += std::to_string(20240000000000 + i) + "=Some text\r\n";
    }
    testing::writeFileBytes(file, big);

    const int code = inChild([&] {
        // By default this signal ends the process. Ignored, it lets the write past the limit fail
        // with an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 10;
        }
        ReminderIni ini(file);
        // Hits the limit as well, but has to return without raising; the refile below must raise,
        // or the child returns 11.
        ini.DeleteEntry(kRemindersSection, "20240000000000");
        try {
            ReminderBook({file, false}).refile({"20240000000001"}, "20250000000000", "x");
            return 11;
        } catch (const EIniFileException&) {
            return 0;
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(testing::readFileBytes(file), big);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Memvane.ini"});
}

// What a crash during an earlier write leaves behind does not disturb the
// next reading, and the next change removes it: the temporary files of this
// file's killed writers, but nothing else that looks like one.
TEST(ReminderIniSafety, ChangeRemovesTemporaryFilesOfKilledWriters) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, kContent);
    // Both names have the form that gets cleaned up: a dot, the file's name, another dot and six
    // letters or digits.
    for (const char* leftover : {".Memvane.ini.Xy12Ab", ".Memvane.ini.RpbvaE"}) {
        testing::writeFileBytes(dir.filePath(leftover), "[Reminders]\r\n2024");
    }
    fs::permissions(dir.filePath(".Memvane.ini.RpbvaE"), fs::perms(0600));
    // Each name misses that form in one way: five or seven characters at the end, a hyphen among
    // them, a longer ending with a dot in it, another file's name, or no leading dot.
    const std::vector<std::string> kept = {
        ".Memvane.ini.Xy12A",    ".Memvane.ini.Xy12Abc", ".Memvane.ini.Xy-2Ab",
        ".Memvane.ini.lock.txt", ".Other.ini.Xy12Ab",    "Memvane.ini.Xy12Ab",
    };
    for (const std::string& name : kept) {
        testing::writeFileBytes(dir.filePath(name), "keep");
    }
    // This name and the link's below do fit the form, with six letters each, but neither is a
    // regular file, so both must stay.
    fs::create_directory(dir.filePath(".Memvane.ini.Folder"));
    fs::create_symlink("Memvane.ini.Xy12Ab", dir.filePath(".Memvane.ini.LinkAb"));

    ReminderIni ini(file);
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              std::vector<std::string>{"20240305140709=Call Ann"});
    // The five are the reminder file, the two leftovers, the folder and the link; with the six
    // kept files that makes eleven.
    EXPECT_EQ(folderEntries(dir.path()).size(), kept.size() + 5) << "a reading removed files";
    ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");

    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (std::vector<std::string>{"20240305140709=Call Ann", "20240306090000=Dentist"}));
    std::vector<std::string> expected = kept;
    expected.insert(expected.end(), {".Memvane.ini.Folder", ".Memvane.ini.LinkAb", "Memvane.ini"});
    // Sorted so that it can be compared with the folder listing element by element.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderEntries(dir.path()), expected);
    // One of these is the target of the link above, so this also shows that the cleanup did not
    // reach through the link.
    for (const std::string& name : kept) {
        EXPECT_EQ(testing::readFileBytes(dir.filePath(name)), "keep") << name;
    }
}

// Only the file that links lead to is cleaned up after: its own folder.
TEST(ReminderIniSafety, ChangeThroughALinkRemovesTheTemporaryFilesOfItsTarget) {
    const testing::TempDir dir;
    fs::create_directory(dir.filePath("real"));
    // Link and target differ in both name and folder, so a cleanup that worked from the link's
    // path would be told apart from one that works from the target's.
    const fs::path target = dir.filePath("real") / "Target.ini";
    testing::writeFileBytes(target, kContent);
    testing::writeFileBytes(dir.filePath("real") / ".Target.ini.Xy12Ab", "[Rem");
    testing::writeFileBytes(dir.filePath(".Memvane.ini.Xy12Ab"), "[Rem");
    fs::create_symlink("real/Target.ini", dir.filePath("Memvane.ini"));

    ReminderIni(dir.filePath("Memvane.ini")).WriteEntry(kRemindersSection, "20240306090000", "D");

    EXPECT_EQ(folderEntries(dir.filePath("real")), std::vector<std::string>{"Target.ini"});
    // The leftover named after the link stays, although it would fit the form if the link were the
    // file being changed.
    EXPECT_EQ(folderEntries(dir.path()),
              (std::vector<std::string>{".Memvane.ini.Xy12Ab", "Memvane.ini", "real"}));
}

}  // namespace
}  // namespace memvane

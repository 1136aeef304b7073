#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"
#include "store/AtomicFile.h"
#include "store/EIniFileException.h"
#include "store/FileReadResult.h"
#include "store/ReminderBook.h"
#include "store/ReminderFileLock.h"
#include "store/ReminderIni.h"

// The reminder file among other programs: other copies of Memvane writing at
// the same time, files that a Windows editor saved in UTF-16, files too
// large to be read, and what a file carries beside its bytes.

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::folderEntries;
using testing::inChild;

using Lines = std::vector<std::string>;

std::string keyOf(int writer, int i) {
    return std::to_string(20240000000000LL + writer * 1000LL + i);
}

// Several processes file reminders at the same moment, each under keys of
// its own: every reminder is in the file afterwards.
TEST(ConcurrentWriters, NoChangeIsLost) {
    constexpr int kWriters = 4;
    constexpr int kChanges = 200;
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, "[Reminders]\r\n");
    // The writers start together once the pipe closes.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<pid_t> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(start[1]);
            char byte = 0;
            if (::read(start[0], &byte, 1) < 0) {
                ::_exit(1);
            }
            int code = 0;
            try {
                ReminderIni ini(file);
                for (int i = 0; i < kChanges; ++i) {
                    ini.WriteEntry(kRemindersSection, keyOf(writer, i), "Text " + keyOf(writer, i));
                }
            } catch (...) {
                code = 1;
            }
            ::_exit(code);
        }
        writers.push_back(child);
    }
    ::close(start[0]);
    ::close(start[1]);
    for (const pid_t child : writers) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a writer failed";
    }
    const IniSection section = ReminderIni(file).readSection(kRemindersSection);
    int missing = 0;
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kChanges; ++i) {
            missing += section.contains(keyOf(writer, i)) ? 0 : 1;
        }
    }
    EXPECT_EQ(missing, 0) << "of " << kWriters * kChanges << " reminders";
    EXPECT_EQ(section.size(), static_cast<std::size_t>(kWriters * kChanges));
    EXPECT_EQ(folderEntries(dir.path()), Lines{"Memvane.ini"});
}

// While another process holds the lock, a change waits a bounded time and
// then fails with the usual write error, changing nothing; reading goes on.
// Once the lock is free, the change goes in.
TEST(ConcurrentWriters, ChangeWaitsForTheLockABoundedTime) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    const std::string content = "[Reminders]\r\n20240305140709=Call Ann\r\n";
    testing::writeFileBytes(file, content);
    int held[2];
    int release[2];
    ASSERT_EQ(::pipe(held), 0);
    ASSERT_EQ(::pipe(release), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        ::close(held[0]);
        ::close(release[1]);
        const ReminderFileLock lock(file);
        const char state = lock.state() == ReminderFileLock::State::Held ? 'h' : 'x';
        char byte = 0;
        // The end of the pipe (no byte) releases it too.
        const bool told = ::write(held[1], &state, 1) == 1 && ::read(release[0], &byte, 1) >= 0;
        ::_exit(told ? 0 : 1);
    }
    ::close(held[1]);
    ::close(release[0]);
    char state = 0;
    ASSERT_EQ(::read(held[0], &state, 1), 1);
    ASSERT_EQ(state, 'h');

    ReminderIni ini(file);
    const auto begin = std::chrono::steady_clock::now();
    try {
        ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
        ADD_FAILURE() << "WriteEntry did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + file.string() +
                                    ": another program has been changing it for more than 2 "
                                    "seconds (it holds the lock " +
                                    ReminderFileLock::lockPathOf(file).string() +
                                    "); try again once it is done");
    }
    EXPECT_GE(std::chrono::steady_clock::now() - begin, ReminderFileLock::kPatience);
    ini.DeleteEntry(kRemindersSection, "20240305140709");
    EXPECT_EQ(testing::readFileBytes(file), content);
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), Lines{"20240305140709=Call Ann"});

    ::close(release[1]);
    int status = 0;
    ::waitpid(holder, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the holder failed";
    ::close(held[0]);
    ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (Lines{"20240305140709=Call Ann", "20240306090000=Dentist"}));
    EXPECT_EQ(folderEntries(dir.path()), Lines{"Memvane.ini"});
}

// A link to the reminder file is locked where the file itself lies, so a
// writer through the link and one through the file's own path exclude each
// other.
TEST(ConcurrentWriters, LinkAndFileShareOneLock) {
    const testing::TempDir dir;
    fs::create_directory(dir.filePath("real"));
    const fs::path file = dir.filePath("real") / "Memvane.ini";
    testing::writeFileBytes(file, "[Reminders]\r\n");
    const fs::path link = dir.filePath("Memvane.ini");
    fs::create_symlink("real/Memvane.ini", link);
    const ReminderFileLock lock(file, std::chrono::milliseconds(0));
    ASSERT_EQ(lock.state(), ReminderFileLock::State::Held);
    const int code = inChild([&] {
        try {
            ReminderIni(link).WriteEntry(kRemindersSection, "20240306090000", "Dentist");
            return 1;
        } catch (const EIniFileException&) {
            return 0;
        }
    });
    EXPECT_EQ(code, 0) << "the write through the link did not wait for the lock";
    EXPECT_EQ(testing::readFileBytes(file), "[Reminders]\r\n");
}

std::string utf16(std::string_view ascii, bool bigEndian) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char c : ascii) {
        if (bigEndian) {
            out += '\0';
            out += c;
        } else {
            out += c;
            out += '\0';
        }
    }
    return out;
}

// A file that a Windows editor saved as "Unicode" (UTF-16 with a byte-order
// mark, either byte order) reads as text and is written back in the same
// encoding, its other lines unchanged; the values keep their entity
// encoding.
TEST(Utf16File, ReadsAndIsWrittenBackInItsEncoding) {
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        const testing::TempDir dir;
        const fs::path file = dir.filePath("Memvane.ini");
        const std::string before = utf16(
            "; saved by Notepad\r\n[Reminders]\r\n20240305140709=Call Ann&#13;&#10;Room 4\r\n",
            bigEndian);
        testing::writeFileBytes(file, before);
        ReminderIni ini(file);
        EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
                  Lines{"20240305140709=Call Ann&#13;&#10;Room 4"});

        ini.WriteEntry(kRemindersSection, "20240307120000", "Dentist &#38; X-ray");
        EXPECT_EQ(testing::readFileBytes(file),
                  before + utf16("20240307120000=Dentist &#38; X-ray\r\n", bigEndian).substr(2));
        ini.DeleteEntry(kRemindersSection, "20240307120000");
        EXPECT_EQ(testing::readFileBytes(file), before);
    }
}

TEST(Utf16File, TextBeyondAsciiReadsAsUtf8) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    // "[Reminders]", then "20240306090000=Café ☎" in UTF-16LE.
    std::string bytes = utf16("[Reminders]\r\n20240306090000=Caf", false);
    bytes += std::string("\xE9\0 \0\x0E\x26\r\0\n\0", 10);
    testing::writeFileBytes(file, bytes);
    ReminderIni ini(file);
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              Lines{"20240306090000=Caf\xC3\xA9 \xE2\x98\x8E"});
    ini.WriteEntry(kRemindersSection, "20240307120000", "X");
    EXPECT_EQ(testing::readFileBytes(file), bytes + utf16("20240307120000=X\r\n", false).substr(2));
}

// UTF-16 that could not be written back as it was (an odd byte, a lone
// surrogate) reads as nothing and is never replaced.
TEST(Utf16File, MalformedUtf16IsNeverReplaced) {
    const std::vector<std::string> files = {
        utf16("[Reminders]\r\n20240305140709=Call Ann\r\n", false) + "x",
        utf16("[Reminders]\r\n20240305140709=Call Ann", false) + std::string("\x00\xD8", 2),
        // What Add once did to such a file: ASCII appended to UTF-16.
        utf16("[Reminders]\r\n", false) + "[Reminders]\r\n20240306090000=Dentist\r\n",
    };
    for (const std::string& bytes : files) {
        const testing::TempDir dir;
        const fs::path file = dir.filePath("Memvane.ini");
        testing::writeFileBytes(file, bytes);
        ReminderIni ini(file);
        FileReadStatus status = FileReadStatus::Read;
        EXPECT_TRUE(ini.readSection(kRemindersSection, &status).lines().empty());
        EXPECT_EQ(status, FileReadStatus::Unreadable);
        EXPECT_THROW(ini.WriteEntry(kRemindersSection, "20240307120000", "X"), EIniFileException);
        ini.DeleteEntry(kRemindersSection, "20240305140709");
        EXPECT_EQ(testing::readFileBytes(file), bytes);
    }
}

// A file over the size limit is left untouched, and a change says why, with
// the path and the limit; so does a change that would take the file over
// the limit.
TEST(FileTooLarge, ChangesSayWhyTheFileIsLeftUntouched) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    const std::string header = "[Reminders]\r\n20240305140709=Call Ann\r\n";
    std::string big =
        header + "; " + std::string(AtomicFile::kMaxSize - header.size() - 4, 'x') + "\r\n";
    ASSERT_EQ(big.size(), AtomicFile::kMaxSize);
    testing::writeFileBytes(file, big);
    ReminderIni ini(file);
    try {
        ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
        ADD_FAILURE() << "WriteEntry did not raise";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + file.string() +
                                    ": the reminder file would grow larger than 16 MiB and is "
                                    "left untouched");
    }
    EXPECT_EQ(fs::file_size(file), AtomicFile::kMaxSize);

    big += "x";
    testing::writeFileBytes(file, big);
    FileReadStatus status = FileReadStatus::Read;
    EXPECT_TRUE(ini.readSection(kRemindersSection, &status).lines().empty());
    EXPECT_EQ(status, FileReadStatus::TooLarge);
    for (const auto& change : std::vector<std::function<void()>>{
             [&] { ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist"); },
             [&] {
                 ReminderBook({file, false}).refile({"20240305140709"}, "20240306090000", "X");
             },
         }) {
        try {
            change();
            ADD_FAILURE() << "the change did not raise";
        } catch (const EIniFileException& error) {
            EXPECT_EQ(error.what(), "Unable to read " + file.string() +
                                        ": the reminder file is larger than 16 MiB and is left "
                                        "untouched");
        }
    }
    ini.DeleteEntry(kRemindersSection, "20240305140709");
    EXPECT_EQ(testing::readFileBytes(file), big);
    EXPECT_EQ(folderEntries(dir.path()), Lines{"Memvane.ini"});
}

// Runs a command line; false when it fails.
bool runCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string attribute(const fs::path& file, const char* name) {
    std::string value(4096, '\0');
    const ssize_t size = ::getxattr(file.c_str(), name, value.data(), value.size());
    if (size < 0) {
        return "(none)";
    }
    value.resize(static_cast<std::size_t>(size));
    return value;
}

struct Ownership {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

Ownership ownershipOf(const fs::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        return {};
    }
    return {st.st_uid, st.st_gid, st.st_mode & 07777};
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kSharedGroup = 4242;

// What the file carries beside its bytes survives a change: its access
// control list, its user attributes and its group, also when the writer is
// a plain user who belongs to the file's group but does not own the file.
// The owner then becomes the writer: only a privileged process gives a file
// away.
TEST(FileAttributes, AclUserAttributesAndGroupAreKept) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give the file to another owner and group";
    }
    struct Row {
        const char* name;
        uid_t writer;
        uid_t ownerAfter;
    };
    for (const Row& row : {Row{"written by root", 0, 0},
                           Row{"written by a member of the group", kNobody, kNobody}}) {
        SCOPED_TRACE(row.name);
        const testing::TempDir dir;
        const fs::path folder = dir.filePath("shared");
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), 0, kSharedGroup), 0);
        fs::permissions(folder, fs::perms(0775));
        fs::permissions(dir.path(), fs::perms(0755));
        const fs::path file = folder / "Memvane.ini";
        testing::writeFileBytes(file, "[Reminders]\r\n20240305140709=Call Ann\r\n");
        ASSERT_EQ(::chown(file.c_str(), 0, kSharedGroup), 0);
        fs::permissions(file, fs::perms(0664));
        if (!runCommand("setfacl -m u:daemon:rw " + file.string()) ||
            !runCommand("setfattr -n user.origin -v windows " + file.string())) {
            GTEST_SKIP() << "setfacl or setfattr failed (packages acl and attr, or a file "
                            "system without ACLs or user attributes)";
        }
        const std::string acl = attribute(file, "system.posix_acl_access");
        ASSERT_NE(acl, "(none)");

        const int code = inChild([&] {
            if (row.writer != 0) {
                const gid_t groups[] = {kSharedGroup};
                if (::setgroups(1, groups) != 0 || ::setgid(kNobody) != 0 ||
                    ::setuid(row.writer) != 0) {
                    return 10;
                }
            }
            ReminderIni(file).WriteEntry(kRemindersSection, "20240306090000", "Dentist");
            return 0;
        });
        ASSERT_EQ(code, 0);
        EXPECT_EQ(testing::readFileBytes(file),
                  "[Reminders]\r\n20240305140709=Call Ann\r\n20240306090000=Dentist\r\n");
        EXPECT_EQ(attribute(file, "system.posix_acl_access"), acl);
        EXPECT_EQ(attribute(file, "user.origin"), "windows");
        const Ownership after = ownershipOf(file);
        EXPECT_EQ(after.owner, row.ownerAfter);
        EXPECT_EQ(after.group, kSharedGroup);
        EXPECT_EQ(after.mode, 0664U);
        EXPECT_EQ(folderEntries(folder), Lines{"Memvane.ini"});
    }
}

}  // namespace
}  // namespace memvane

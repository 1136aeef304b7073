/*
 * Checks byte for byte what a write, a delete or a refile leaves in a reminders file. A table row
 * holds the bytes before, one change and the bytes after; the shared test puts the first into a
 * fresh temporary directory, applies the change and compares the raw file. The tests after the
 * table take several steps or look beyond the bytes: first creation and permissions, values read
 * back, and sample files copied from the test data directory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "store/ReminderBook.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

using Lines = std::vector<std::string>;

const std::filesystem::path kData = MEMVANE_TEST_DATA_DIR;

// The inode number tells a file from another one that took over its name, so a replacement by
// renaming shows up even when the bytes are the same.
ino_t inodeOf(const std::filesystem::path& file) {
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0);
    return st.st_ino;
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits and underscores.
struct WriteCase {
    const char* name;
    std::string before;
    std::function<void(ReminderIni&)> change;
    std::string after;
};

class ReminderIniChange : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ReminderIniChange, KeepsEveryOtherByte) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, GetParam().before);
    const ino_t inode = inodeOf(file);
    ReminderIni ini(file);
    GetParam().change(ini);
    EXPECT_EQ(testing::readFileBytes(file), GetParam().after);
    // Rows that do alter the file are left out: their inode may change, because a writer may put a
    // new file in the old one's place.
    if (GetParam().after == GetParam().before) {
        EXPECT_EQ(inodeOf(file), inode) << "a change that changes nothing rewrote the file";
    }
    // The directory is new for this row and the ini file is its one expected entry, so a count of
    // 2 means that a working file stayed beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1)
        << "a temporary file was left behind";
}

void writeReminder(ReminderIni& ini, const char* key, const char* value) {
    ini.WriteEntry(kRemindersSection, key, value);
}

// "Remind Me Later" on the same file: the old entry gives way to the new
// one in one replacement.
void refile(const ReminderIni& ini, const char* oldKey, const char* newKey, const char* value) {
    // ReminderBook works on the same path by itself; the ReminderIni lends just its file name. The
    // key that refile returns is dropped, since the file's bytes show it.
    ReminderBook({ini.fileName(), false}).refile({oldKey}, newKey, value);
}

// New entries end in CR LF even between lines that end in LF or a lone CR. A new key goes straight
// after the section's last entry: in the first row k=v lands below b = 2, above the blank line and
// the note. An unended last line first gets CR LF, so a=1 does not run into k=v. Keys match
// without regard to case, and the first match is the one changed or deleted: writing K=3 over k=1
// and k=2 gives K=3 and k=2.
INSTANTIATE_TEST_SUITE_P(
    Table, ReminderIniChange,
    ::testing::Values(
        WriteCase{
            "NewKeyAfterLastEntry",
            "; mine\n[Other]\nx = 1\n\n[Reminders]\na=1\nb = 2\n\n; note\n[Later]\ny=2\n",
            [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
            "; mine\n[Other]\nx = 1\n\n[Reminders]\na=1\nb = 2\nk=v\r\n\n; note\n[Later]\ny=2\n"},
        WriteCase{"NewKeyUnderBareHeader", "[Reminders]\r\n[Other]\r\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Reminders]\r\nk=v\r\n[Other]\r\n"},
        WriteCase{"LastLineWithoutLineEnd", "[Reminders]\r\na=1",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Reminders]\r\na=1\r\nk=v\r\n"},
        WriteCase{"HeaderWithoutLineEnd", "[Reminders]",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); }, "[Reminders]\r\nk=v\r\n"},
        WriteCase{"LoneCrLines", "[Reminders]\ra=1\r[Other]\r",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Reminders]\ra=1\rk=v\r\n[Other]\r"},
        WriteCase{"MissingSectionAppended", "[Other]\nx=1\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Other]\nx=1\n[Reminders]\r\nk=v\r\n"},
        WriteCase{"MissingSectionAfterUnendedLine", "[Other]\nx=1",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Other]\nx=1\r\n[Reminders]\r\nk=v\r\n"},
        WriteCase{"EmptyFile", "", [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Reminders]\r\nk=v\r\n"},
        WriteCase{"ChangedInPlace", "[Reminders]\na=1\n k = old \nb=2\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "new"); },
                  "[Reminders]\na=1\nk=new\r\nb=2\n"},
        WriteCase{"FirstOfRepeatedKeyChanged", "[Reminders]\nk=1\nk=2\n",
                  [](ReminderIni& ini) { writeReminder(ini, "K", "3"); },
                  "[Reminders]\nK=3\r\nk=2\n"},
        WriteCase{"FirstOfTwoSectionsUsed", "[Reminders]\na=1\n[X]\n[Reminders]\nb=2\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "[Reminders]\na=1\nk=v\r\n[X]\n[Reminders]\nb=2\n"},
        WriteCase{"ByteOrderMarkKept", "\xEF\xBB\xBF[Reminders]\r\na=1\r\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); },
                  "\xEF\xBB\xBF[Reminders]\r\na=1\r\nk=v\r\n"},
        WriteCase{"SameValueLeavesFileAlone", "[Reminders]\r\nk=v\r\n",
                  [](ReminderIni& ini) { writeReminder(ini, "k", "v"); }, "[Reminders]\r\nk=v\r\n"},
        WriteCase{"DeleteKeepsOtherLines", "[Reminders]\na=1\n;c\nk=v\nb=2\n[O]\nk=v\n",
                  [](ReminderIni& ini) { ini.DeleteEntry(kRemindersSection, "K"); },
                  "[Reminders]\na=1\n;c\nb=2\n[O]\nk=v\n"},
        WriteCase{"DeleteFirstOfRepeatedKey", "[Reminders]\nk=1\nk=2\n",
                  [](ReminderIni& ini) { ini.DeleteEntry(kRemindersSection, "k"); },
                  "[Reminders]\nk=2\n"},
        WriteCase{"DeleteLastKeyLeavesHeader", "[Reminders]\r\nk=v\r\n",
                  [](ReminderIni& ini) { ini.DeleteEntry(kRemindersSection, "k"); },
                  "[Reminders]\r\n"},
        WriteCase{"DeleteMissingKeyChangesNothing", "[Reminders]\nk=v\n[O]\nx=1\n",
                  [](ReminderIni& ini) { ini.DeleteEntry(kRemindersSection, "x"); },
                  "[Reminders]\nk=v\n[O]\nx=1\n"},
        WriteCase{"DeleteInMissingSectionChangesNothing", "[O]\nk=1\n",
                  [](ReminderIni& ini) { ini.DeleteEntry(kRemindersSection, "k"); }, "[O]\nk=1\n"},
        WriteCase{"ReplaceMovesToTheEnd", "[Reminders]\r\na=1\r\nk=old\r\nb=2\r\n",
                  [](ReminderIni& ini) { refile(ini, "k", "n", "new"); },
                  "[Reminders]\r\na=1\r\nb=2\r\nn=new\r\n"},
        WriteCase{"ReplaceUnderTheSameKey", "[Reminders]\r\nk=old\r\nb=2\r\n",
                  [](ReminderIni& ini) { refile(ini, "k", "k", "old"); },
                  "[Reminders]\r\nb=2\r\nk=old\r\n"},
        // Gone meanwhile: filing the text all the same would bring back a
        // reminder that another writer deleted.
        WriteCase{"ReplaceOfMissingKeyWritesNothing", "[Reminders]\r\nb=2\r\n",
                  [](ReminderIni& ini) {
                      // The exception is caught within the change, so the test goes on to compare
                      // bytes and inode and shows that the throw came without a write.
                      EXPECT_THROW(refile(ini, "k", "n", "v"), ReminderChangedError);
                  },
                  "[Reminders]\r\nb=2\r\n"}),
    [](const auto& named) { return std::string(named.param.name); });

TEST(ReminderIniWrite, MissingFileIsCreatedOnFirstWriteOnly) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    ReminderIni ini(file);
    // A delete has nothing to do in a missing file: it must neither fail nor leave an empty file
    // behind.
    ini.DeleteEntry(kRemindersSection, "20240305140709");
    EXPECT_FALSE(std::filesystem::exists(file));

    // The mask is fixed so that the expected mode does not depend on who runs the test: 0666
    // without 027 is 0640. A file created with mode 0600 and renamed into place would fail below.
    // The mask belongs to the whole process, so it goes back right after the write.
    const mode_t oldMask = ::umask(027);
    ini.WriteEntry(kRemindersSection, "20240305140709", "Call Ann");
    ::umask(oldMask);
    EXPECT_EQ(testing::readFileBytes(file), "[Reminders]\r\n20240305140709=Call Ann\r\n");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write |
                                                               std::filesystem::perms::group_read);
}

// Deleting a reminder and filing it again puts it last, as "Remind Me Later"
// relies on.
TEST(ReminderIniWrite, DeletedAndRewrittenKeyMovesToTheEnd) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file,
                            "[Reminders]\r\n20240301000000=A\r\n20240305140709=K\r\n"
                            "20240309000000=B\r\n[Other]\r\nc=1\r\n");
    ReminderIni ini(file);
    // WriteEntry on a key that exists changes its line where it stands. The delete makes the key
    // new again, so the write puts K2 after B, the section's last entry, and before [Other].
    ini.DeleteEntry(kRemindersSection, "20240305140709");
    ini.WriteEntry(kRemindersSection, "20240305140709", "K2");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (Lines{"20240301000000=A", "20240309000000=B", "20240305140709=K2"}));
    EXPECT_EQ(testing::readFileBytes(file),
              "[Reminders]\r\n20240301000000=A\r\n20240309000000=B\r\n20240305140709=K2\r\n"
              "[Other]\r\nc=1\r\n");
}

// The layout the Windows profile functions read: CR LF, the bracketed
// header, key=value without blanks.
TEST(ReminderIniWrite, ProgramWrittenFileHasTheWindowsLayout) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    ReminderIni ini(file);
    // The character references are plain text at this level: the value goes into the file as given
    // and is read back undecoded.
    ini.WriteEntry(kRemindersSection, "20240305140709", "Call Ann&#13;&#10;Room 4 &#38; 5");
    ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist");
    ini.WriteEntry(kRemindersSection, "20991231235959", "");
    // The refiled entry lands below the one for 2099, because the place in the section follows the
    // order of filing and not the date in the key.
    refile(ini, "20240306090000", "20240307090000", "Dentist");
    EXPECT_EQ(testing::readFileBytes(file),
              "[Reminders]\r\n20240305140709=Call Ann&#13;&#10;Room 4 &#38; 5\r\n"
              "20991231235959=\r\n20240307090000=Dentist\r\n");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (Lines{"20240305140709=Call Ann&#13;&#10;Room 4 &#38; 5",
                     "20991231235959=", "20240307090000=Dentist"}));
}

TEST(ReminderIniWrite, LongValueIsWrittenAndReadWhole) {
    const testing::TempDir dir;
    ReminderIni ini(dir.filePath("Memvane.ini"));
    // Long enough to expose a read or write through a short fixed buffer, which would cut the
    // value.
    const std::string value(3000, 'z');
    ini.WriteEntry(kRemindersSection, "20240305140709", value);
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "20240305140709"), value);
}

TEST(ReminderIniWrite, HandEditedFileKeepsAllOtherLines) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    const std::string before = testing::readFileBytes(kData / "hand-edited.ini");
    testing::writeFileBytes(file, before);
    ReminderIni ini(file);
    ini.WriteEntry(kRemindersSection, "20240308080000", "New one");
    // The sample must hold this line exactly, LF included. The new entry is expected right behind
    // it, with the bytes on both sides unchanged.
    const std::string anchor = "20240307120000=a=b\n";
    const std::size_t at = before.find(anchor) + anchor.size();
    EXPECT_EQ(testing::readFileBytes(file),
              before.substr(0, at) + "20240308080000=New one\r\n" + before.substr(at));
    // Quotation marks are part of the value and are not stripped on reading.
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "20240306090000"), "\"Dentist\"");
}

TEST(ReminderIniWrite, WindowsWrittenFileChangedInPlaceAndAtTheSectionEnd) {
    const testing::TempDir dir;
    const auto file = dir.filePath("Memvane.ini");
    testing::writeFileBytes(file, testing::readFileBytes(kData / "windows-written.ini"));
    ReminderIni ini(file);
    // This key is already in the sample, so its line changes where it stands, third in the
    // section. The next key is new and goes after the 2099 entry, before [Other].
    ini.WriteEntry(kRemindersSection, "20240306090000", "Dentist moved");
    ini.WriteEntry(kRemindersSection, "20240308080000", "New one");
    EXPECT_EQ(testing::readFileBytes(file),
              "[Reminders]\r\n20240305140709=Call Ann, changed\r\n"
              "20240307120000=Caf&#233; \xE9t\xE9\r\n20240306090000=Dentist moved\r\n"
              "20991231235959=\r\n20240308080000=New one\r\n[Other]\r\ncolour=blue\r\n");
}

}  // namespace
}  // namespace memvane

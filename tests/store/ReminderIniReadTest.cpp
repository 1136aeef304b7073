/*
 * Checks how ReminderIni turns ini text into entries. A table of file contents is written byte for
 * byte into a fresh temporary folder and read back through three calls, all held to one expected
 * list so that they cannot drift apart. Single tests then cover a missing file, lookup of one key,
 * long values, many entries and two stored sample files. The tests share no state: each builds its
 * own reader on its own path.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "store/ReminderIni.h"
#include "store/RepeatEntry.h"

namespace memvane {
namespace {

using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The build has to define this macro; only the two sample file tests at the end depend on it.
const std::filesystem::path kData = MEMVANE_TEST_DATA_DIR;

// One row of the table. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores. The entries are the expected key=value lines in file
// order.
struct ReadCase {
    const char* name;
    std::string file;
    Lines entries;
};

class ReminderIniRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReminderIniRead, ListsTheSection) {
    const testing::TempDir dir;
    testing::writeFileBytes(dir.filePath("Memvane.ini"), GetParam().file);
    const ReminderIni ini(dir.filePath("Memvane.ini"));
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), GetParam().entries);
    EXPECT_EQ(ini.readSection(kRemindersSection).lines(), GetParam().entries);
    // Both sections in one pass read as each does alone.
    const ReminderIni::Reading both = ini.readReminders();
    EXPECT_EQ(both.reminders.lines(), GetParam().entries);
    // The rows give no expected rules, so the combined pass is compared with a separate reading.
    // Rows with a [Repeat] section before, between or after the reminders give this comparison
    // something to find.
    EXPECT_EQ(both.repeat.lines(), ini.readSection(kRepeatSection).lines());
}

// A repeated key is listed at each place with its own spelling but the first value: k=1, b=2, K=3
// gives k=1, b=2, K=1. Trimming takes blanks from the ends of key and value only, so "v w" keeps
// its inner space. In that row the literal is split after \x1A because the following letter a
// would otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Table, ReminderIniRead,
    ::testing::Values(
        ReadCase{"CrLf", "[Reminders]\r\na=1\r\nb=2\r\n", {"a=1", "b=2"}},
        ReadCase{"Lf", "[Reminders]\na=1\nb=2\n", {"a=1", "b=2"}},
        ReadCase{"LoneCr", "[Reminders]\ra=1\rb=2\r", {"a=1", "b=2"}},
        ReadCase{"MixedLineEnds", "[Reminders]\r\na=1\nb=2\rc=3", {"a=1", "b=2", "c=3"}},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Reminders]\r\na=1\r\n", {"a=1"}},
        ReadCase{"BlanksTrimmed",
                 "[Reminders]\n \t\v\f\x1A"
                 "a \t= \f v w \v\x1A\n",
                 {"a=v w"}},
        ReadCase{"SectionInAnyCase", "[rEMINDERS]\na=1\n", {"a=1"}},
        ReadCase{"CommentsSkipped", "[Reminders]\n;a=1\nb=2\n", {"b=2"}},
        ReadCase{"HashIsNoComment", "[Reminders]\n#a=1\n", {"#a=1"}},
        ReadCase{"LineWithoutEqualsSkipped", "[Reminders]\njunk\n\nb=2\n", {"b=2"}},
        ReadCase{"NamelessEntrySkipped", "[Reminders]\n=1\n = 2\nb=2\n", {"b=2"}},
        ReadCase{"UnclosedHeaderIsJunk", "[Reminders]\na=1\n[abc\nb=2\n", {"a=1", "b=2"}},
        ReadCase{"OnlyTheFirstOfTwoSections",
                 "[Reminders]\na=1\n[Other]\nb=2\n[reminders]\nc=3\n",
                 {"a=1"}},
        ReadCase{"RepeatedKeyListedWithFirstValue",
                 "[Reminders]\nk=1\nb=2\nK=3\n",
                 {"k=1", "b=2", "K=1"}},
        ReadCase{"QuotesKept", "[Reminders]\na=\"Dentist\"\nb='x'\n", {"a=\"Dentist\"", "b='x'"}},
        ReadCase{"SplitAtFirstEquals", "[Reminders]\na=b=c\n", {"a=b=c"}},
        ReadCase{"EmptyValue", "[Reminders]\n20991231235959=\n", {"20991231235959="}},
        ReadCase{"EntriesOutsideSectionsIgnored", "a=1\n[Reminders]\nb=2\n", {"b=2"}},
        ReadCase{"HighBytesKept", "[Reminders]\na=\xE9t\xE9\x80\n", {"a=\xE9t\xE9\x80"}},
        ReadCase{"NoSection", "[Other]\na=1\n", {}}, ReadCase{"EmptyFile", "", {}},
        ReadCase{"RulesBeforeAndBetween",
                 "[Repeat]\na=FREQ=DAILY\n[Reminders]\na=1\n[repeat]\nb=FREQ=WEEKLY\n"
                 "[Other]\nc=3\n[Reminders]\nd=4\n",
                 {"a=1"}},
        ReadCase{"RulesAfter", "[Reminders]\na=1\n[Other]\n[REPEAT]\n a = FREQ=DAILY \n", {"a=1"}}),
    [](const auto& named) { return std::string(named.param.name); });

// With no file, a lookup gives the caller's default, or an empty string when none is passed.
TEST(ReminderIniRead, MissingFileReadsEmpty) {
    const testing::TempDir dir;
    const ReminderIni ini(dir.filePath("Memvane.ini"));
    EXPECT_TRUE(ini.ReadAllEntries(kRemindersSection).empty());
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "20240305140709"), "");
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "20240305140709", "d"), "d");
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(std::filesystem::exists(dir.filePath("Memvane.ini")));
}

// KEY finds Key=1 and not the later key=2. The same key under [Other] comes earlier in the file,
// so a lookup that ignored sections would return "other".
TEST(ReminderIniRead, ReadEntryFindsKeysInAnyCaseAndTheFirstOfRepeats) {
    const testing::TempDir dir;
    testing::writeFileBytes(dir.filePath("Memvane.ini"),
                            "[Other]\nkey=other\n[Reminders]\nKey=1\nkey=2\n");
    const ReminderIni ini(dir.filePath("Memvane.ini"));
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "KEY"), "1");
    EXPECT_EQ(ini.ReadEntry("other", "key"), "other");
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "missing", "d"), "d");
}

TEST(ReminderIniRead, LongValuesComeBackWhole) {
    const testing::TempDir dir;
    const std::string value(3000, 'x');
    // The end marker shows up a value cut off at the tail, which a run of equal letters would hide
    // in a failure message.
    const std::string longer = std::string(100000, 'y') + "end";
    testing::writeFileBytes(dir.filePath("Memvane.ini"),
                            "[Reminders]\r\na=" + value + "\r\nb=" + longer + "\r\n");
    const ReminderIni ini(dir.filePath("Memvane.ini"));
    EXPECT_EQ(ini.ReadEntry(kRemindersSection, "a"), value);
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), (Lines{"a=" + value, "b=" + longer}));
}

TEST(ReminderIniRead, ManyEntriesAreAllListed) {
    const testing::TempDir dir;
    std::string file = "[Reminders]\r\n";
    for (int i = 0; i < 5000; ++i) {
        // The literal is too large for int, so the sum is computed in a wider type and the keys
        // run from 20240000000000 to 20240000004999.
        file += std::to_string(20240000000000 + i) + "=t\r\n";
    }
    testing::writeFileBytes(dir.filePath("Memvane.ini"), file);
    const Lines entries =
        ReminderIni(dir.filePath("Memvane.ini")).ReadAllEntries(kRemindersSection);
    // Must stop the test on failure, since back() on an empty vector is undefined.
    ASSERT_EQ(entries.size(), 5000U);
    EXPECT_EQ(entries.back(), "20240000004999=t");
}

TEST(ReminderIniRead, FileWrittenByWindows) {
    // Entries are not sorted by time: 20240307 is listed before 20240306. Character references
    // such as &#233; and the raw byte E9 both come back undecoded.
    const ReminderIni ini(kData / "windows-written.ini");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (Lines{"20240305140709=Call Ann, changed", "20240307120000=Caf&#233; \xE9t\xE9",
                     "20240306090000=Dentist again", "20991231235959="}));
    EXPECT_EQ(ini.ReadEntry("Other", "colour"), "blue");
}

// As the Windows functions list it, except that the quotation marks stay.
TEST(ReminderIniRead, HandEditedFile) {
    // The key 20240305140709 is listed twice with one text, in line with the repeated key row of
    // the table. The text after the second equals sign in a=b stays part of the value.
    const ReminderIni ini(kData / "hand-edited.ini");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection),
              (Lines{"20240305140709=Call Ann&#13;&#10;Room 4 &#38; 5", "# not a comment=really",
                     "20240306090000=\"Dentist\"",
                     "20240305140709=Call Ann&#13;&#10;Room 4 &#38; 5", "20240307120000=a=b"}));
    EXPECT_EQ(ini.ReadEntry("Other", "x"), "1");
    EXPECT_EQ(ini.ReadEntry("later", "y"), "2");
}

}  // namespace
}  // namespace memvane

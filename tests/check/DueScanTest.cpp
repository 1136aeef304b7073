#include <gtest/gtest.h>

#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ManualClock.h"
#include "TempDir.h"
#include "check/DueCheck.h"
#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/AtomicFile.h"
#include "store/DateTime.h"
#include "store/EConvertError.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

using Lines = std::vector<std::string>;

// The message of the exception kept in a failed result; empty when none.
std::string failureMessage(const DueScanResult& result) {
    if (!result.failure) {
        return {};
    }
    try {
        std::rethrow_exception(result.failure);
    } catch (const EConvertError& error) {
        return error.what();
    } catch (const std::exception& error) {
        return std::string("unexpected exception type: ") + error.what();
    }
}

struct ScanCase {
    const char* name;
    Lines section;
    std::string presentKey;
    std::optional<std::string> currentReminderKey;
    bool dueFound;
    Lines pendingLines;
    std::string failure;  // the conversion error's message, empty when none
};

class ScanRemindersTest : public ::testing::TestWithParam<ScanCase> {
protected:
    LocaleValues locale_;
    PendingLineCollator collator_{"en_US"};
};

TEST_P(ScanRemindersTest, FindsTheKeyTheAlertAndThePendingLines) {
    const ScanCase& c = GetParam();
    const DueScanResult result =
        scanReminders(IniSection(c.section), c.presentKey, locale_, collator_);
    EXPECT_EQ(result.currentReminderKey, c.currentReminderKey);
    EXPECT_EQ(result.dueFound, c.dueFound);
    EXPECT_EQ(result.pendingLines.lines, c.pendingLines);
    EXPECT_EQ(failureMessage(result), c.failure);
    EXPECT_EQ(result.failed(), !c.failure.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScanRemindersTest,
    ::testing::Values(
        ScanCase{"EmptySection", {}, "20240305120000", std::nullopt, false, {}, ""},
        ScanCase{"NotDueThenDueThenDue",
                 {"20240305150000=Alpha", "20240305080000=Bravo", "20240305070000=Charlie"},
                 "20240305100000",
                 "20240305080000",
                 true,
                 {"2024-03-05 03:00:00 pm=Alpha", "2024-03-05 07:00:00 am=Charlie",
                  "2024-03-05 08:00:00 am=Bravo"},
                 ""},
        // Every reminder is listed while one is due, those after it too;
        // the alert stays with the first due one.
        ScanCase{"ListsEveryReminderAroundTheDueOne",
                 {"20270101090000=A", "20240305080000=B", "20270102090000=C", "20270103090000=D"},
                 "20240305100000",
                 "20240305080000",
                 true,
                 {"2024-03-05 08:00:00 am=B", "2027-01-01 09:00:00 am=A",
                  "2027-01-02 09:00:00 am=C", "2027-01-03 09:00:00 am=D"},
                 ""},
        // A line that cannot be listed after the due one ends the list, not
        // the run: the due reminder's alert stands.
        ScanCase{
            "BrokenLineAfterTheDueOneEndsTheListOnly",
            {"20270101090000=A", "20240305080000=B", "20270102090000=C", "2027010309ab00=Broken",
             "20270104090000=D", "20270105090000=Bad &#x; text"},
            "20240305100000",
            "20240305080000",
            true,
            {"2024-03-05 08:00:00 am=B", "2027-01-01 09:00:00 am=A", "2027-01-02 09:00:00 am=C"},
            ""},
        ScanCase{"UndecodableTextAfterTheDueOneEndsTheListOnly",
                 {"20240305080000=B", "20270102090000=C", "20270105090000=Bad &#x; text",
                  "20270104090000=D"},
                 "20240305100000",
                 "20240305080000",
                 true,
                 {"2024-03-05 08:00:00 am=B", "2027-01-02 09:00:00 am=C"},
                 ""},
        // File order decides, not time: the earlier line is the due one
        // even though the later line's time is earlier.
        ScanCase{"FirstDueInFileOrder",
                 {"20240305090000=Later", "20240101000000=Earlier"},
                 "20240305100000",
                 "20240305090000",
                 true,
                 {"2024-01-01 12:00:00 am=Earlier", "2024-03-05 09:00:00 am=Later"},
                 ""},
        ScanCase{"NoneDueListsAllAndKeepsTheLastKey",
                 {"20240306090000=Dentist", "20240305140709=Call Ann&#13;&#10;Room 4 &#38; 5",
                  "20241231090503=Year end"},
                 "20240305100000",
                 "20241231090503",
                 false,
                 {"2024-03-05 02:07:09 pm=Call Ann\r\nRoom 4 & 5", "2024-03-06 09:00:00 am=Dentist",
                  "2024-12-31 09:05:03 am=Year end"},
                 ""},
        ScanCase{"EmptyText",
                 {"20240305120000="},
                 "20240305100000",
                 "20240305120000",
                 false,
                 {"2024-03-05 12:00:00 pm="},
                 ""},
        // A reminder for 12:00:00 waits out its own second.
        ScanCase{"BoundaryOwnSecond",
                 {"20240305120000=Noon"},
                 "20240305120000",
                 "20240305120000",
                 false,
                 {"2024-03-05 12:00:00 pm=Noon"},
                 ""},
        ScanCase{"BoundaryNextSecond",
                 {"20240305120000=Noon"},
                 "20240305120001",
                 "20240305120000",
                 true,
                 {"2024-03-05 12:00:00 pm=Noon"},
                 ""},
        ScanCase{"LettersInTheHour",
                 {"20240305150000=Before", "20240131ab0000=Broken", "20240305160000=After"},
                 "20240305100000",
                 "20240131ab0000",
                 false,
                 {"2024-03-05 03:00:00 pm=Before"},
                 "'ab' is not a valid integer value"},
        // Even a due entry after the broken one is never reached.
        ScanCase{"MonthThirteen",
                 {"20240305150000=Before", "20241301120000=Broken", "20200101000000=Due"},
                 "20240305100000",
                 "20241301120000",
                 false,
                 {"2024-03-05 03:00:00 pm=Before"},
                 "''2024/13/1 12:0:0.0'' is not a valid date and time"},
        ScanCase{"BrokenReferenceInValue",
                 {"20240305150000=Before", "20240305160000=Bad &#ab; here"},
                 "20240305100000",
                 "20240305160000",
                 false,
                 {"2024-03-05 03:00:00 pm=Before"},
                 "'ab' is not a valid integer value"},
        // The first broken entry stops the scan, not the due one behind it.
        ScanCase{"FailureBeforeDue",
                 {"2024022912000x=Broken", "20200101000000=Due"},
                 "20240305100000",
                 "2024022912000x",
                 false,
                 {},
                 "'0x' is not a valid integer value"},
        // A key that the hand cut to 12 digits: its seconds field is "=" and
        // the first character of the text.
        ScanCase{"TwelveDigitKey",
                 {"202403051200=Noon"},
                 "20240305100000",
                 "202403051200=N",
                 false,
                 {},
                 "'=N' is not a valid integer value"},
        // The value is looked up by the line's first 14 characters, so a key
        // with more characters finds no value and lists an empty text; the
        // whole line decides the due test.
        ScanCase{"LongerKeyLooksUpItsFirst14Characters",
                 {"20240305120000X=Hello"},
                 "20240305120000",
                 "20240305120000",
                 false,
                 {"2024-03-05 12:00:00 pm="},
                 ""},
        ScanCase{"LongerKeyDueNextSecond",
                 {"20240305120000X=Hello"},
                 "20240305120001",
                 "20240305120000",
                 true,
                 {"2024-03-05 12:00:00 pm="},
                 ""},
        // A key that stands twice reads its first value for both lines; the
        // two pending lines are then equal and only one is listed.
        ScanCase{"RepeatedKeyUsesTheFirstValue",
                 {"20240305120000=First", "20240305120000=Second"},
                 "20240305100000",
                 "20240305120000",
                 false,
                 {"2024-03-05 12:00:00 pm=First"},
                 ""},
        // A longer key's first 14 characters can be another line's key:
        // that line's value is read, and the two pending lines are equal.
        ScanCase{"LongerKeyReadsTheValueOfItsFirst14Characters",
                 {"20240305120000=Short", "20240305120000X=Long"},
                 "20240305100000",
                 "20240305120000",
                 false,
                 {"2024-03-05 12:00:00 pm=Short"},
                 ""},
        // Keys match in any letter case (here a hex hour field).
        ScanCase{"RepeatedKeyInOtherLetterCase",
                 {"20240305$a0000=first", "20240305150000=x", "20240305$A0000=second"},
                 "20240301000000",
                 "20240305$A0000",
                 false,
                 {"2024-03-05 03:00:00 pm=x", "2024-03-05 10:00:00 am=first"},
                 ""},
        // Within a day the 12-hour text order stands.
        ScanCase{"TwelveHourOrderTwo",
                 {"20240305013000=Call", "20240305131500=Call"},
                 "20240305000000",
                 "20240305131500",
                 false,
                 {"2024-03-05 01:15:00 pm=Call", "2024-03-05 01:30:00 am=Call"},
                 ""},
        ScanCase{
            "TwelveHourOrderThree",
            {"20240305131500=A", "20240305013000=B", "20240305000500=C"},
            "20240301000000",
            "20240305000500",
            false,
            {"2024-03-05 01:15:00 pm=A", "2024-03-05 01:30:00 am=B", "2024-03-05 12:05:00 am=C"},
            ""},
        // Case only differs: the line listed first stays.
        ScanCase{"CaseOnlyDuplicatesKeepTheFirst",
                 {"20240305120000=Call ANN", "2024030512+0+0=call ann"},
                 "20240305100000",
                 "2024030512+0+0",
                 false,
                 {"2024-03-05 12:00:00 pm=Call ANN"},
                 ""}),
    [](const ::testing::TestParamInfo<ScanCase>& row) { return std::string(row.param.name); });

// The due entry's stored text comes with the result, as a read of its key
// gives it: the notification shows it without reading the file again.
TEST(ScanRemindersDueValueTest, IsTheStoredTextAReadOfTheDueKeyGives) {
    struct Case {
        const char* name;
        Lines section;
        std::string dueValue;
    };
    const Case cases[] = {
        {.name = "StaysEncoded",
         .section = {"20990101000000=Later", "20240305080000=Call Ann&#13;&#10;Room 4 &#38; 5"},
         .dueValue = "Call Ann&#13;&#10;Room 4 &#38; 5"},
        {.name = "RepeatedKeyGivesItsFirstValue",
         .section = {"20990101000000=Later", "20240305080000=First", "20240305080000=Second"},
         .dueValue = "First"},
        {.name = "LongerHandEditedKeyHasNoValue",
         .section = {"20240305080000x=Hand-edited"},
         .dueValue = ""},
        {.name = "NothingDue", .section = {"20990101000000=Later"}, .dueValue = ""},
    };
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DueScanResult result =
            scanReminders(IniSection(c.section), "20240305100000", locale, collator);
        EXPECT_EQ(result.dueValue, c.dueValue);
    }
}

// Every due entry is found in the one pass; only the first one drives the
// key, whatever lies after it, even lines that could not be listed (which
// end the pending lines).
TEST(ScanRemindersLaterDueTest, FindsEveryDueEntryAlsoPastALineThatCannotBeListed) {
    const Lines section = {
        "20990101000000=Later",
        "20240305080000=Take medicine",
        "20240305090000=Dentist &#38; X-ray",
        "20990102000000=Not yet",
        "2024030509000X=broken key, due by its bytes",
        "20240305090000=Dentist again",
        "20240305095959x=Hand-edited",
    };
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    const DueScanResult result =
        scanReminders(IniSection(section), "20240305100000", locale, collator);

    ASSERT_TRUE(result.dueFound);
    EXPECT_FALSE(result.failed());
    EXPECT_EQ(result.currentReminderKey, "20240305080000");
    EXPECT_EQ(result.dueValue, "Take medicine");
    EXPECT_EQ(
        result.pendingLines.lines,
        (Lines{"2024-03-05 08:00:00 am=Take medicine", "2024-03-05 09:00:00 am=Dentist & X-ray",
               "2099-01-01 12:00:00 am=Later", "2099-01-02 12:00:00 am=Not yet"}));
    std::vector<std::pair<std::string, std::string>> later;
    for (const DueEntry& entry : result.laterDue) {
        later.emplace_back(entry.key, entry.storedText);
    }
    // A repeated key reads its first value; a longer hand-edited key none.
    EXPECT_EQ(later, (std::vector<std::pair<std::string, std::string>>{
                         {"20240305090000", "Dentist &#38; X-ray"},
                         {"2024030509000X", "broken key, due by its bytes"},
                         {"20240305090000", "Dentist &#38; X-ray"},
                         {"20240305095959", ""},
                     }));

    const DueScanResult nothingDue =
        scanReminders(IniSection(section), "20240305070000", locale, collator);
    EXPECT_FALSE(nothingDue.dueFound);
    EXPECT_TRUE(nothingDue.laterDue.empty());
}

// Each pending line carries the key of the entry it lists, through the
// order (texts that sort against their dates) and the dropping of equal
// lines, also when a line fails and ends the scan.
TEST(ScanRemindersKeysTest, EachPendingLineKeepsItsEntrysKey) {
    const Lines section = {
        "20240307090000=apple",
        "20240306090000=Zebra",
        "20240306090000=a repeated key lists its first value",
        "20240308090000x=hand-edited longer key",
        "20240301090000=due",
        "20990101000000=after the due one",
    };
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    const DueScanResult result =
        scanReminders(IniSection(section), "20240305100000", locale, collator);
    ASSERT_TRUE(result.dueFound);
    EXPECT_EQ(result.pendingLines.lines,
              (Lines{"2024-03-01 09:00:00 am=due", "2024-03-06 09:00:00 am=Zebra",
                     "2024-03-07 09:00:00 am=apple",
                     "2024-03-08 09:00:00 am=", "2099-01-01 12:00:00 am=after the due one"}));
    EXPECT_EQ(result.pendingLines.keys, (Lines{"20240301090000", "20240306090000", "20240307090000",
                                               "20240308090000", "20990101000000"}));

    const DueScanResult failed = scanReminders(
        IniSection(Lines{"20240307090000=b", "20240306090000=a", "20241301090000=bad month"}),
        "20240305100000", locale, collator);
    ASSERT_TRUE(failed.failed());
    EXPECT_EQ(failed.pendingLines.lines,
              (Lines{"2024-03-06 09:00:00 am=a", "2024-03-07 09:00:00 am=b"}));
    EXPECT_EQ(failed.pendingLines.keys, (Lines{"20240306090000", "20240307090000"}));
}

TEST(ScanRemindersLocaleTest, FormatsAndReportsWithTheLocaleSeparators) {
    LocaleValues locale;
    locale.timeSeparator = ".";
    locale.dateSeparator = "-";
    locale.decimalSeparator = ",";
    const PendingLineCollator collator("en_US");

    const DueScanResult listed =
        scanReminders(IniSection(Lines{"20240305140709=x"}), "20240305100000", locale, collator);
    EXPECT_EQ(listed.pendingLines.lines, Lines{"2024-03-05 02.07.09 pm=x"});

    const DueScanResult failed =
        scanReminders(IniSection(Lines{"20241301120000=x"}), "20240305100000", locale, collator);
    EXPECT_EQ(failureMessage(failed), "''2024-13-1 12.0.0,0'' is not a valid date and time");
}

// A conversion error is kept as the very exception the conversion raised,
// so the error box can show it.
TEST(ScanRemindersFailureTest, KeepsTheConversionErrorType) {
    const PendingLineCollator collator("en_US");
    const DueScanResult result = scanReminders(IniSection(Lines{"20240131ab0000=x"}),
                                               "20240305100000", LocaleValues(), collator);
    ASSERT_TRUE(result.failure);
    EXPECT_THROW(std::rethrow_exception(result.failure), EConvertError);
}

class CheckReminderFileTest : public ::testing::Test {
protected:
    testing::TempDir dir_;
    LocaleValues locale_;
    PendingLineCollator collator_{"en_US"};
};

// Through the reminder file: one reading, the present key from the clock.
TEST_F(CheckReminderFileTest, ScansTheRemindersSectionOfTheFile) {
    const auto path = dir_.filePath("Memvane.ini");
    testing::writeFileBytes(path,
                            "[Other]\r\n20000101000000=Not mine\r\n"
                            "[Reminders]\r\n"
                            "20240305150000=Alpha\r\n"
                            "20240305080000=Caf&#233; &#38; more\r\n"
                            "20240305070000=Charlie\r\n");
    // 5 March 2024, 10:00:00.999: days since 30 December 1899.
    const DateTime now = encodeDateTime({2024, 3, 5, 10, 0, 0, 999});
    const testing::ManualClock clock(now);

    const DueScanResult result = checkReminderFile(ReminderIni(path), clock, locale_, collator_);

    EXPECT_EQ(result.currentReminderKey, "20240305080000");
    EXPECT_TRUE(result.dueFound);
    EXPECT_EQ(result.pendingLines.lines,
              (Lines{"2024-03-05 03:00:00 pm=Alpha", "2024-03-05 07:00:00 am=Charlie",
                     "2024-03-05 08:00:00 am=Caf\xE9 & more"}));
    EXPECT_FALSE(result.failure);
}

// Section "Repeat" comes from the same reading, before or after the
// reminders: each due and listed reminder says how it repeats.
TEST_F(CheckReminderFileTest, TellsHowTheDueAndListedRemindersRepeat) {
    const auto path = dir_.filePath("Memvane.ini");
    const DateTime now = encodeDateTime({2024, 3, 5, 10, 0, 0, 0});
    const testing::ManualClock clock(now);
    for (const bool rulesFirst : {false, true}) {
        const std::string reminders =
            "[Reminders]\r\n20240305150000=Alpha\r\n20240305080000=Bravo\r\n"
            "20240305070000=Charlie\r\n20240305060000=Delta\r\n";
        const std::string rules =
            "[Repeat]\r\n20240305150000=FREQ=DAILY\r\n20240305080000=FREQ=WEEKLY\r\n"
            "20240305060000=FREQ=MONTHLY;BYMONTHDAY=5,20\r\n20240305070000=FREQ=NEVER\r\n";
        testing::writeFileBytes(path, rulesFirst ? rules + reminders : reminders + rules);
        const DueScanResult result =
            checkReminderFile(ReminderIni(path), clock, locale_, collator_);
        ASSERT_TRUE(result.dueFound);
        EXPECT_EQ(result.dueRepeat, "every week");
        ASSERT_EQ(result.laterDue.size(), 2u);
        // A rule that cannot be followed repeats nothing.
        EXPECT_EQ(result.laterDue[0].repeat, "");
        EXPECT_EQ(result.laterDue[1].repeat, "FREQ=MONTHLY;BYMONTHDAY=5,20");
        EXPECT_EQ(result.pendingLines.keys,
                  (Lines{"20240305150000", "20240305060000", "20240305070000", "20240305080000"}));
        EXPECT_EQ(result.pendingLines.repeats,
                  (Lines{"every day", "FREQ=MONTHLY;BYMONTHDAY=5,20", "", "every week"}));
    }
    // Nothing repeats: no descriptions at all.
    testing::writeFileBytes(path, "[Reminders]\r\n20240305150000=Alpha\r\n[Repeat]\r\n");
    EXPECT_TRUE(checkReminderFile(ReminderIni(path), clock, locale_, collator_)
                    .pendingLines.repeats.empty());
}

TEST_F(CheckReminderFileTest, MissingFileIsAnEmptySection) {
    const testing::ManualClock clock(encodeDateTime({2024, 3, 5, 10, 0, 0, 0}));
    const DueScanResult result =
        checkReminderFile(ReminderIni(dir_.filePath("Memvane.ini")), clock, locale_, collator_);
    EXPECT_EQ(result.currentReminderKey, std::nullopt);
    EXPECT_FALSE(result.dueFound);
    EXPECT_TRUE(result.pendingLines.empty());
    EXPECT_FALSE(result.failure);
}

// A file that cannot be read is news once, with the path and why: again
// only after a run that could read the file.
TEST_F(CheckReminderFileTest, AFileThatCannotBeReadIsNewsOnce) {
    const auto path = dir_.filePath("Memvane.ini");
    const std::string small = "[Reminders]\r\n20240305080000=x\r\n";
    const std::string large = small + std::string(AtomicFile::kMaxSize, ';');
    // UTF-16 of odd length: no text that could be written back.
    const std::string oddUtf16 = std::string("\xFF\xFE[\0R\0", 6) + "e";
    const testing::ManualClock clock(encodeDateTime({2024, 3, 5, 10, 0, 0, 0}));
    DueCheck check(locale_);
    const ReminderIni file(path);
    struct Run {
        const std::string* content;
        FileReadStatus status;
        std::string news;
    };
    const std::string tooLarge = ReminderIni::tooLargeToReadMessage(path);
    const std::string notUtf16 = "Unable to read " + path.string() +
                                 ": it could not be read whole, or is UTF-16 that is not "
                                 "well-formed";
    const Run runs[] = {
        {&large, FileReadStatus::TooLarge, tooLarge},
        {&large, FileReadStatus::TooLarge, ""},
        {&oddUtf16, FileReadStatus::Unreadable, ""},
        {&small, FileReadStatus::Read, ""},
        {&oddUtf16, FileReadStatus::Unreadable, notUtf16},
        {&large, FileReadStatus::TooLarge, ""},
        {nullptr, FileReadStatus::Missing, ""},
        {&large, FileReadStatus::TooLarge, tooLarge},
    };
    for (const Run& run : runs) {
        std::filesystem::remove(path);
        if (run.content != nullptr) {
            testing::writeFileBytes(path, *run.content);
        }
        const DueScanResult result = check.run(file, clock);
        EXPECT_EQ(result.fileStatus, run.status);
        EXPECT_EQ(check.readFailureNews(), run.news);
    }
}

// The system's own words say why a file could not be opened: a link that
// points at itself (no permission would do, but root reads any file).
TEST_F(CheckReminderFileTest, AFileThatCannotBeOpenedSaysWhyInTheSystemsWords) {
    const auto path = dir_.filePath("Memvane.ini");
    std::filesystem::create_symlink("Memvane.ini", path);
    DueCheck check(locale_);
    const testing::ManualClock clock(encodeDateTime({2024, 3, 5, 10, 0, 0, 0}));
    const DueScanResult result = check.run(ReminderIni(path), clock);
    EXPECT_EQ(result.fileStatus, FileReadStatus::Unreadable);
    EXPECT_EQ(check.readFailureNews(),
              "Unable to read " + path.string() + ": Too many levels of symbolic links");
}

}  // namespace
}  // namespace memvane

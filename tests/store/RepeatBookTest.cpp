/*
 * Checks that a reminder and its repeat rule change together in the file. Rules live in a [Repeat]
 * section under the same key as the reminder in [Reminders]; a table row gives the file before, a
 * change made through ReminderBook, the result as text and the exact file after. The rows follow a
 * series through its life: added, dismissed to its next occurrence, snoozed, moved, given another
 * rule, and ended. A last test reads a file and looks at the rule that comes with a due reminder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "TempDir.h"
#include "store/ReminderBook.h"
#include "store/RepeatRule.h"

namespace memvane {
namespace {

using testing::readFileBytes;
using testing::writeFileBytes;

// The present moment of every change: Monday 2026-12-21, 09:05.
constexpr const char* kPresent = "20261221090500";

RepeatRule weekly() {
    return *RepeatRule::of(RepeatChoice::Week);
}

struct BookCase {
    const char* name;
    // Empty for a row that starts without a file, where the change must create it.
    const char* before;
    // The change, and what it gives, written as text for the table.
    std::function<std::string(ReminderBook&)> change;
    // The calls return a key, an optional key or a bool; turning them into text lets one table
    // hold them all, with none for no key or for false.
    const char* gives;
    const char* after;
};

std::ostream& operator<<(std::ostream& out, const BookCase& c) {
    return out << c.name;
}

// dismiss gives no key when the series is over. FREQ=DAILY;COUNT=2 from 20 December has its second
// and last occurrence on the 21st, so dismissing that one yields none.
std::string text(const std::optional<std::string>& key) {
    return key.value_or("none");
}

// GoogleTest builds a fixture object for each row, so each row gets its own directory and no file
// passes from one to the next.
class RepeatBookTest : public ::testing::TestWithParam<BookCase> {
protected:
    testing::TempDir dir_;
};

TEST_P(RepeatBookTest, MovesTheRuleWithItsReminderInOneReplacement) {
    const BookCase& c = GetParam();
    const std::filesystem::path file = dir_.filePath("Memvane.ini");
    if (*c.before != '\0') {
        writeFileBytes(file, c.before);
    }
    ReminderBook book(ReminderFileLocation{file, false});
    // The change runs here, before the file is read. Comparing all bytes also catches a rule left
    // without its reminder, or an empty [Repeat] header.
    EXPECT_EQ(c.change(book), c.gives);
    EXPECT_EQ(readFileBytes(file), c.after);
}

// RECURRENCE-ID gives the second an occurrence was scheduled at, and is missing when the key
// already says so. A series wanted at 09:00:00 but filed at 09:00:01, the next free second, keeps
// 090000 there, and later occurrences count from it. dismiss skips what has passed: a daily
// reminder of 30 November, dismissed on 21 December at 09:05, jumps over the 21 occurrences from 1
// to 21 December and is filed for the 22nd at 09:00.
INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatBookTest,
    ::testing::Values(
        BookCase{
            "AddStartsASeries", "",
            [](ReminderBook& book) { return book.add("20261221090000", "Stand up", weekly()); },
            "20261221090000",
            "[Reminders]\r\n20261221090000=Stand up\r\n[Repeat]\r\n"
            "20261221090000=FREQ=WEEKLY\r\n"},
        // The wanted second is taken: the series is still scheduled at it.
        BookCase{
            "AddAtATakenSecond", "[Reminders]\r\n20261221090000=Other\r\n",
            [](ReminderBook& book) { return book.add("20261221090000", "Stand up", weekly()); },
            "20261221090001",
            "[Reminders]\r\n20261221090000=Other\r\n20261221090001=Stand up\r\n"
            "[Repeat]\r\n20261221090001=FREQ=WEEKLY RECURRENCE-ID=20261221T090000\r\n"},
        BookCase{
            "DismissFilesTheNextOccurrence",
            "[Reminders]\r\n20261221090000=Stand up\r\n20261222100000=Other\r\n"
            "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n",
            [](ReminderBook& book) { return text(book.dismiss({"20261221090000"}, kPresent)); },
            "20261228090000",
            "[Reminders]\r\n20261222100000=Other\r\n20261228090000=Stand up\r\n"
            "[Repeat]\r\n20261228090000=FREQ=WEEKLY\r\n"},
        // A machine that was off: the next one after the present moment.
        BookCase{
            "DismissLongAfterFilesOnlyTheNextOne",
            "[Reminders]\r\n20261130090000=Stand up\r\n"
            "[Repeat]\r\n20261130090000=FREQ=DAILY\r\n",
            [](ReminderBook& book) { return text(book.dismiss({"20261130090000"}, kPresent)); },
            "20261222090000",
            "[Reminders]\r\n20261222090000=Stand up\r\n"
            "[Repeat]\r\n20261222090000=FREQ=DAILY\r\n"},
        BookCase{
            "DismissTheLastOccurrenceEndsTheSeries",
            "[Reminders]\r\n20261221090000=Stand up\r\n[Repeat]\r\n"
            "20261221090000=FREQ=DAILY;COUNT=2 DTSTART=20261220T090000\r\n",
            [](ReminderBook& book) { return text(book.dismiss({"20261221090000"}, kPresent)); },
            "none", "[Reminders]\r\n"},
        // Snoozed to 09:10 and dismissed: next Monday at 09:00 all the same.
        BookCase{"SnoozeKeepsTheSchedule",
                 "[Reminders]\r\n20261221090000=Stand up\r\n"
                 "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n",
                 [](ReminderBook& book) {
                     // refile carries the rule to 09:10 and keeps 09:00 as the scheduled second.
                     // Without that the next occurrence would fall on 28 December at 09:10.
                     const std::string snoozed =
                         book.refile({"20261221090000"}, "20261221091000", "Stand up!");
                     // The key that refile returned must be used, since the old one is gone from
                     // the file. The new text, with its exclamation mark, goes on to the next
                     // occurrence.
                     return snoozed + " " + text(book.dismiss({snoozed}, "20261221091200"));
                 },
                 "20261221091000 20261228090000",
                 "[Reminders]\r\n20261228090000=Stand up!\r\n"
                 "[Repeat]\r\n20261228090000=FREQ=WEEKLY\r\n"},
        BookCase{
            "MoveTakesTheRuleAlong",
            "[Reminders]\r\n20261221090000=Stand up\r\n"
            "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n",
            [](ReminderBook& book) { return text(book.move("20261221090000", "20261221120000")); },
            "20261221120000",
            "[Reminders]\r\n20261221120000=Stand up\r\n[Repeat]\r\n"
            "20261221120000=FREQ=WEEKLY RECURRENCE-ID=20261221T090000\r\n"},
        BookCase{"CancelEndsTheSeries",
                 "[Reminders]\r\n20261221090000=Stand up\r\n"
                 "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n",
                 [](ReminderBook& book) {
                     // cancel differs from dismiss: it takes the reminder and the rule away and
                     // files no next occurrence. The [Repeat] section goes with its last rule.
                     return std::string(book.cancel("20261221090000") ? "cancelled" : "none");
                 },
                 "cancelled", "[Reminders]\r\n"},
        BookCase{"SetRepeatOnASnoozedOccurrenceStartsFromItsSchedule",
                 "[Reminders]\r\n20261221091000=Stand up\r\n[Repeat]\r\n"
                 "20261221091000=FREQ=WEEKLY RECURRENCE-ID=20261221T090000\r\n",
                 [](ReminderBook& book) {
                     // The reminder stays at 09:10 and just the rule changes. RECURRENCE-ID is
                     // kept, so the daily series runs from 09:00 and not from the snoozed time.
                     return std::string(
                         book.setRepeat("20261221091000", RepeatRule::of(RepeatChoice::Day))
                             ? "set"
                             : "none");
                 },
                 "set",
                 "[Reminders]\r\n20261221091000=Stand up\r\n[Repeat]\r\n"
                 "20261221091000=FREQ=DAILY RECURRENCE-ID=20261221T090000\r\n"},
        BookCase{"SetRepeatNeverEndsTheSeries",
                 "[Reminders]\r\n20261221090000=Stand up\r\n"
                 "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n",
                 [](ReminderBook& book) {
                     // nullopt stands for never: the rule is removed while the reminder stays as a
                     // single one.
                     return std::string(book.setRepeat("20261221090000", std::nullopt) ? "set"
                                                                                       : "none");
                 },
                 "set", "[Reminders]\r\n20261221090000=Stand up\r\n"},
        BookCase{"SetRepeatOnAVanishedReminderWritesNothing",
                 "[Reminders]\r\n20261221090000=Stand up\r\n",
                 [](ReminderBook& book) {
                     // No reminder has the key for 08:00, so setRepeat returns false and adds no
                     // rule; one written here would belong to no reminder.
                     return std::string(book.setRepeat("20261221080000", weekly()) ? "set"
                                                                                   : "none");
                 },
                 "none", "[Reminders]\r\n20261221090000=Stand up\r\n"},
        // The Windows version deleted the dentist's occurrence: its rule
        // goes at the next change, and the new reminder at that second does
        // not inherit it.
        BookCase{"OrphanRuleIsDroppedAtTheNextChange",
                 "[Reminders]\r\n20261221090000=Stand up\r\n[Repeat]\r\n"
                 "20261221090000=FREQ=WEEKLY\r\n20261218080000=FREQ=DAILY\r\n",
                 [](ReminderBook& book) { return book.add("20261218080000", "New"); },
                 "20261218080000",
                 "[Reminders]\r\n20261221090000=Stand up\r\n20261218080000=New\r\n[Repeat]\r\n"
                 "20261221090000=FREQ=WEEKLY\r\n"},
        // Only orphans: the section Memvane made goes with them.
        BookCase{"LastOrphanRuleTakesItsSectionAlong",
                 "[Reminders]\r\n20261221090000=Stand up\r\n[Repeat]\r\n"
                 "20261218080000=FREQ=DAILY\r\n20261219080000=FREQ=WEEKLY\r\n[Other]\r\nx=1\r\n",
                 [](ReminderBook& book) { return book.add("20261222080000", "New"); },
                 "20261222080000",
                 "[Reminders]\r\n20261221090000=Stand up\r\n20261222080000=New\r\n"
                 "[Other]\r\nx=1\r\n"},
        // A rule that can never come, or that names week numbers, counts as
        // ended: Delete Reminder files no next occurrence, at once.
        BookCase{
            "DismissARuleThatNeverComesEndsTheSeries",
            "[Reminders]\r\n20261221090000=Stand up\r\n[Repeat]\r\n"
            "20261221090000=FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=0,1,2,3,4,5,6,7,8,9,"
            "10,11,12,13,14,15,16,17,18,19,20,21,22,23\r\n",
            [](ReminderBook& book) { return text(book.dismiss({"20261221090000"}, kPresent)); },
            "none", "[Reminders]\r\n"},
        BookCase{
            "DismissAWeekNumberRuleEndsTheSeries",
            "[Reminders]\r\n20251229090000=Stand up\r\n[Repeat]\r\n"
            "20251229090000=FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO\r\n",
            [](ReminderBook& book) { return text(book.dismiss({"20251229090000"}, kPresent)); },
            "none", "[Reminders]\r\n"},
        // Written on Windows: another program's section stays byte for
        // byte, and the rules' section goes at the end.
        BookCase{"WindowsFileKeepsItsOtherSection",
                 "[Reminders]\r\n20261221090000=Stand up\r\n[Other]\r\ncolour=blue\r\n",
                 [](ReminderBook& book) {
                     return std::string(book.setRepeat("20261221090000", weekly()) ? "set"
                                                                                   : "none");
                 },
                 "set",
                 "[Reminders]\r\n20261221090000=Stand up\r\n[Other]\r\ncolour=blue\r\n"
                 "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RepeatBookReadTest, AReminderShownCarriesItsRule) {
    testing::TempDir dir;
    const std::filesystem::path file = dir.filePath("Memvane.ini");
    writeFileBytes(file,
                   "[Reminders]\r\n20261221090000=Stand up\r\n20261221100000=Once\r\n"
                   "[Repeat]\r\n20261221090000=FREQ=WEEKLY\r\n");
    const ReminderBook book(ReminderFileLocation{file, false});
    // At 09:05 the reminder of 09:00 is due and the one of 10:00 is not, so the result is the one
    // that repeats.
    const std::optional<DueReminder> due = book.dueReminder(kPresent);
    ASSERT_TRUE(due);
    ASSERT_TRUE(due->repeat);
    EXPECT_EQ(due->repeat->rule.description(), "every week");
    // The next occurrence is the first one after the given moment: today's 09:00 is past at 09:05,
    // which leaves Monday the 28th.
    EXPECT_EQ(due->repeat->nextOccurrence(kPresent).key, "20261228090000");
    // filedReminder finds an entry by its key even when it is not due yet, as this one is not at
    // 09:05.
    EXPECT_FALSE(book.filedReminder("20261221100000")->repeat);
    EXPECT_TRUE(book.repeatOf("20261221090000"));
    EXPECT_FALSE(book.repeatOf("20261221100000"));
}

}  // namespace
}  // namespace memvane

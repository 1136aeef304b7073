#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "BerlinTime.h"
#include "store/DueLine.h"
#include "store/RepeatEntry.h"
#include "store/RepeatRule.h"

namespace memvane {
namespace {

using testing::BerlinTime;

struct NextCase {
    const char* name;
    const char* rule;  // a choice's argument (day, week, ...) or a rule
    const char* start;
    const char* after;
    const char* next;  // empty: the series has ended
};

std::ostream& operator<<(std::ostream& out, const NextCase& c) {
    return out << c.name;
}

class OccurrenceAfterTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(OccurrenceAfterTest, GivesTheFirstOccurrenceLaterThanTheMoment) {
    const NextCase& c = GetParam();
    const std::optional<RepeatRule> rule = RepeatRule::fromArgument(c.rule);
    ASSERT_TRUE(rule);
    const std::optional<std::string> next = rule->occurrenceAfter(c.start, c.after);
    EXPECT_EQ(next.value_or(""), c.next);
}

// 2026-12-18 is a Friday, 2026-12-21 a Monday.
INSTANTIATE_TEST_SUITE_P(
    Rules, OccurrenceAfterTest,
    ::testing::Values(
        NextCase{"DayAfterItsOwnOccurrence", "day", "20261216090000", "20261216090000",
                 "20261217090000"},
        NextCase{"DayAfterAWeekOffIsOneOccurrence", "day", "20261209090000", "20261216120000",
                 "20261217090000"},
        NextCase{"DayLaterTheSameDay", "day", "20261209090000", "20261216085959", "20261216090000"},
        NextCase{"WeekdayFromFridayIsMonday", "weekday", "20261218090000", "20261218090000",
                 "20261221090000"},
        NextCase{"WeekdayFromSundayIsMonday", "weekday", "20261220090000", "20261220090000",
                 "20261221090000"},
        NextCase{"WeekIsTheSameWeekday", "week", "20261221090000", "20261221090000",
                 "20261228090000"},
        NextCase{"MonthFromThe31stSkipsShortMonths", "month", "20270131090000", "20270131090000",
                 "20270331090000"},
        NextCase{"MonthFromThe31stAfterMarch", "month", "20270131090000", "20270331090000",
                 "20270531090000"},
        NextCase{"YearFrom29FebruaryWaitsForALeapYear", "year", "20240229090000", "20240229090000",
                 "20280229090000"},
        NextCase{"YearIntoTheNextYear", "year", "20261231235959", "20261231235959",
                 "20271231235959"},
        NextCase{"IntervalAndDaysThursdayOfTheSameWeek", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH",
                 "20261221090000", "20261221090000", "20261224090000"},
        NextCase{"IntervalAndDaysSkipAWeek", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH", "20261221090000",
                 "20261224090000", "20270104090000"},
        NextCase{"LowerCaseRule", "freq=daily;interval=3", "20261216090000", "20261216090000",
                 "20261219090000"},
        NextCase{"MonthDayFirst", "FREQ=MONTHLY;BYMONTHDAY=1", "20261201080000", "20261201080000",
                 "20270101080000"},
        NextCase{"MonthDayLast", "FREQ=MONTHLY;BYMONTHDAY=-1", "20270131080000", "20270131080000",
                 "20270228080000"},
        NextCase{"MonthEndFromThe31stComesInFebruary", "month-end", "20270131090000",
                 "20270131090000", "20270228090000"},
        NextCase{"MonthEndInALeapYear", "month-end", "20280131090000", "20280131090000",
                 "20280229090000"},
        NextCase{"MonthEndFromThe30thOfApril", "month-end", "20270430090000", "20270430090000",
                 "20270531090000"},
        // Started mid-month, the start comes first, then the month's end.
        NextCase{"MonthEndFromThe15th", "month-end", "20270115090000", "20270115090000",
                 "20270131090000"},
        NextCase{"CountLeavesTheLast", "FREQ=DAILY;COUNT=3", "20261216090000", "20261217090000",
                 "20261218090000"},
        NextCase{"CountEnds", "FREQ=DAILY;COUNT=3", "20261216090000", "20261218090000", ""},
        // Wednesday 23 December, a day the rule does not name: it is the
        // first of the three, then Thursday and Monday.
        NextCase{"StartOffTheRuleComesFirst", "FREQ=WEEKLY;COUNT=3;BYDAY=MO,TH", "20261223090000",
                 "20261223080000", "20261223090000"},
        NextCase{"StartOffTheRuleCounts", "FREQ=WEEKLY;COUNT=3;BYDAY=MO,TH", "20261223090000",
                 "20261224090000", "20261228090000"},
        NextCase{"StartOffTheRuleCountsToTheEnd", "FREQ=WEEKLY;COUNT=3;BYDAY=MO,TH",
                 "20261223090000", "20261228090000", ""},
        NextCase{"StartOffTheRuleWithoutCount", "FREQ=WEEKLY;BYDAY=MO,TH", "20261223090000",
                 "20261223090000", "20261224090000"},
        NextCase{"UntilLeavesTheLast", "FREQ=DAILY;UNTIL=20261220T235959", "20261216090000",
                 "20261219100000", "20261220090000"},
        NextCase{"UntilEnds", "FREQ=DAILY;UNTIL=20261220T235959", "20261216090000",
                 "20261220090000", ""},
        NextCase{"LastOccurrenceLongPast", "FREQ=WEEKLY;UNTIL=20200101T000000", "20191201090000",
                 "20261216120000", ""},
        NextCase{"NeverComes", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", "20261216090000",
                 "20261216090000", ""},
        NextCase{"NothingPastTheYear9999", "year", "99991231090000", "99991231090000", ""},
        // Wall time: in Berlin the clocks go forward on 2027-03-28 and back
        // on 2027-10-31; an occurrence keeps its time of day.
        NextCase{"NineStaysNineIntoSummerTime", "day", "20270327090000", "20270327090000",
                 "20270328090000"},
        NextCase{"NineStaysNineIntoWinterTime", "week", "20271024090000", "20271024090000",
                 "20271031090000"},
        NextCase{"InTheSkippedHourKeepsItsKey", "day", "20270327023000", "20270327023000",
                 "20270328023000"},
        NextCase{"AfterTheRepeatedHourIsTomorrow", "day", "20271030023000", "20271031023000",
                 "20271101023000"}),
    [](const auto& row) { return std::string(row.param.name); });

struct ParseCase {
    const char* name;
    const char* text;
    bool understood;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << c.name;
}

class RuleParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RuleParseTest, TakesOnlyRulesLibicalUnderstands) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RepeatRule::fromArgument(c.text).has_value(), c.understood);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RuleParseTest,
    ::testing::Values(ParseCase{"Weekday", "weekday", true},
                      ParseCase{"Rule", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH", true},
                      ParseCase{"Fortnight", "fortnight", false},
                      ParseCase{"ChoiceInCapitals", "WEEK", false},
                      ParseCase{"NoFrequency", "INTERVAL=2", false},
                      ParseCase{"UnknownPart", "FREQ=DAILY;FOO=1", false},
                      ParseCase{"UnknownDay", "FREQ=WEEKLY;BYDAY=XX", false},
                      ParseCase{"ZeroInterval", "FREQ=DAILY;INTERVAL=0", false},
                      ParseCase{"CountAndUntil", "FREQ=DAILY;COUNT=2;UNTIL=20270301T000000", false},
                      ParseCase{"BlankInside", "FREQ=DAILY; INTERVAL=2", false},
                      // Finer than a day: libical can search such a rule
                      // for seconds on end when it never comes.
                      ParseCase{"Hourly", "FREQ=HOURLY;BYMONTH=2;BYMONTHDAY=30", false},
                      ParseCase{"Minutely", "FREQ=MINUTELY;INTERVAL=30", false},
                      ParseCase{"Secondly", "FREQ=SECONDLY", false},
                      ParseCase{"OtherCalendar", "RSCALE=GREGORIAN;FREQ=YEARLY;SKIP=FORWARD",
                                false},
                      ParseCase{"Empty", "", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RepeatRuleTest, NamesTheChoicesInWordsAndOtherRulesByTheirText) {
    EXPECT_EQ(RepeatRule::fromArgument("weekday")->description(), "every weekday");
    EXPECT_EQ(RepeatRule::parse(" freq=weekly ")->description(), "every week");
    EXPECT_EQ(RepeatRule::parse("freq=weekly")->choice(), RepeatChoice::Week);
    const std::optional<RepeatRule> other = RepeatRule::parse("freq=weekly;interval=2");
    EXPECT_EQ(other->choice(), RepeatChoice::Other);
    EXPECT_EQ(other->description(), "FREQ=WEEKLY;INTERVAL=2");
    // The last day of every month has a name, and the rule a user already
    // filed for it is shown by that name.
    EXPECT_EQ(RepeatRule::fromArgument("month-end")->text(), "FREQ=MONTHLY;BYMONTHDAY=-1");
    EXPECT_EQ(RepeatRule::of(RepeatChoice::MonthEnd)->description(), "every month on the last day");
    EXPECT_EQ(RepeatRule::parse("freq=monthly;bymonthday=-1")->choice(), RepeatChoice::MonthEnd);
    EXPECT_EQ(RepeatRule::parse("FREQ=MONTHLY;BYMONTHDAY=-2")->choice(), RepeatChoice::Other);
    EXPECT_FALSE(RepeatRule::of(RepeatChoice::Never));
    EXPECT_FALSE(RepeatRule::of(RepeatChoice::Other));
}

struct EntryCase {
    const char* name;
    const char* key;
    const char* value;
    const char* present;
    const char* next;         // the occurrence dismissing files; empty: ended
    const char* valueOfNext;  // its entry's value under that key
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.name;
}

class RepeatEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(RepeatEntryTest, DismissingFilesTheNextOccurrenceOfTheSchedule) {
    const EntryCase& c = GetParam();
    const std::optional<RepeatEntry> entry = RepeatEntry::parse(c.value, c.key);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->value(c.key), c.value);
    const std::optional<std::string> next = entry->nextOccurrence(c.present);
    ASSERT_EQ(next.value_or(""), c.next);
    if (next) {
        EXPECT_EQ(entry->advancedTo(*next).value(*next), c.valueOfNext);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Entries, RepeatEntryTest,
    ::testing::Values(EntryCase{"Plain", "20261221090000", "FREQ=WEEKLY", "20261221090005",
                                "20261228090000", "FREQ=WEEKLY"},
                      // Snoozed from Monday 09:00 to 09:10: the series keeps Monday 09:00.
                      EntryCase{"SnoozedKeepsTheSchedule", "20261221091000",
                                "FREQ=WEEKLY RECURRENCE-ID=20261221T090000", "20261221091200",
                                "20261228090000", "FREQ=WEEKLY"},
                      // Moved past later occurrences, and dismissed then: the next one after
                      // the present moment.
                      EntryCase{"MovedPastItsNextScheduledDay", "20261229090000",
                                "FREQ=DAILY RECURRENCE-ID=20261221T090000", "20261229090100",
                                "20261230090000", "FREQ=DAILY"},
                      EntryCase{"CountFollowsTheFirstStart", "20261217090000",
                                "FREQ=DAILY;COUNT=3 DTSTART=20261216T090000", "20261217090000",
                                "20261218090000", "FREQ=DAILY;COUNT=3 DTSTART=20261216T090000"},
                      EntryCase{"CountEnds", "20261218090000",
                                "FREQ=DAILY;COUNT=3 DTSTART=20261216T090000", "20261218090000", "",
                                ""},
                      // Dismissed in the second pass of the hour the clocks repeat (02:10
                      // after 02:59): today's 02:30 was this occurrence; it comes once.
                      EntryCase{"RepeatedHourComesOnce", "20271031023000", "FREQ=DAILY",
                                "20271031021000", "20271101023000", "FREQ=DAILY"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RepeatEntryTest, AnEntryThatCannotBeFollowedRepeatsNothing) {
    EXPECT_FALSE(RepeatEntry::parse("FREQ=FORTNIGHTLY", "20261221090000"));
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY RECURRENCE-ID=2026-12-21", "20261221090000"));
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY;COUNT=2 DTSTART=x", "20261221090000"));
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY", "2026122109000"));
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY RECURRENCE-ID=20261321T090000", "20261221090000"));
    // Words of a later form are passed by.
    EXPECT_TRUE(RepeatEntry::parse("FREQ=DAILY X-LATER=1", "20261221090000"));
}

// A local Berlin time's key at a moment given in UTC.
std::string berlinKeyAt(int year, int month, int day, int hour, int minute, int second) {
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    const std::time_t moment = ::timegm(&utc);
    std::tm local{};
    ::localtime_r(&moment, &local);
    char key[16];
    std::strftime(key, sizeof key, "%Y%m%d%H%M%S", &local);
    return key;
}

// 2027-03-28: 02:00 CET is 03:00 CEST, at 01:00 UTC.
TEST_F(BerlinTime, AnOccurrenceInTheSkippedHourIsDueAtTheFirstSecondAfterTheGap) {
    const std::optional<std::string> next =
        RepeatRule::of(RepeatChoice::Day)->occurrenceAfter("20270327023000", "20270327023000");
    ASSERT_EQ(next, "20270328023000");
    const std::string line = *next + "=x";
    EXPECT_EQ(berlinKeyAt(2027, 3, 28, 0, 59, 59), "20270328015959");
    EXPECT_FALSE(isDue(berlinKeyAt(2027, 3, 28, 0, 59, 59), line));
    EXPECT_EQ(berlinKeyAt(2027, 3, 28, 1, 0, 0), "20270328030000");
    EXPECT_TRUE(isDue(berlinKeyAt(2027, 3, 28, 1, 0, 0), line));
}

// 2027-10-31: 03:00 CEST is 02:00 CET, at 01:00 UTC; 02:30 comes twice.
TEST_F(BerlinTime, AnOccurrenceInTheRepeatedHourComesOnce) {
    const std::string firstPass = berlinKeyAt(2027, 10, 31, 0, 30, 0);
    const std::string secondPass = berlinKeyAt(2027, 10, 31, 1, 30, 0);
    ASSERT_EQ(firstPass, "20271031023000");
    ASSERT_EQ(secondPass, "20271031023000");
    const std::optional<RepeatEntry> entry = RepeatEntry::parse("FREQ=DAILY", "20271031023000");
    ASSERT_TRUE(entry);
    // Dismissed in the first pass: the second pass finds tomorrow's.
    const std::optional<std::string> next = entry->nextOccurrence(firstPass);
    ASSERT_EQ(next, "20271101023000");
    EXPECT_FALSE(isDue(secondPass, *next + "=x"));
}

}  // namespace
}  // namespace memvane

/*
 * Checks repeating reminders: reading a rule from an argument or a stored entry, finding its next
 * occurrence, and filing that occurrence in turn. The tables go from single searches through
 * refused texts and searches that end in a fault to whole series, where each occurrence found is
 * written out, read back and used for the next search. Moments are wall-clock keys of 14 digits,
 * YYYYMMDDHHMMSS, so their order as text is their order on the clock. The last tests need the
 * BerlinTime fixture, because they turn UTC moments into such keys around the clock changes.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BerlinTime.h"
#include "store/DueLine.h"
#include "store/RepeatEntry.h"
#include "store/RepeatRule.h"

namespace memvane {
namespace {

using testing::BerlinTime;

// One search: the series begins at start, and next is the key expected for the first occurrence
// later than after. Both moments are full 14-digit keys in local time.
struct NextCase {
    // Becomes part of the test's name, so within a table it must be unique and made of letters and
    // digits.
    const char* name;
    const char* rule;  // a choice's argument (day, week, ...) or a rule
    // The start is itself an occurrence, even on a day the rule does not name, and it uses up one
    // of COUNT. With COUNT=3 from 16 December the series is the 16th, 17th and 18th, and a search
    // after the 18th finds nothing.
    const char* start;
    // The bound is exclusive: a search from exactly 09:00:00 passes over the occurrence at that
    // second, while one from 08:59:59 still finds it. It may also lie before the start, and then
    // the start is the answer.
    const char* after;
    const char* next;  // empty: the series has ended
};

// GoogleTest prints the parameter when a test fails; without this operator it would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const NextCase& c) {
    return out << c.name;
}

class OccurrenceAfterTest : public ::testing::TestWithParam<NextCase> {};

TEST_P(OccurrenceAfterTest, GivesTheFirstOccurrenceLaterThanTheMoment) {
    const NextCase& c = GetParam();
    const std::optional<RepeatRule> rule = RepeatRule::fromArgument(c.rule);
    // Must stop the test here, because the search below dereferences the rule.
    ASSERT_TRUE(rule);
    const SeriesSearch next = rule->occurrenceAfter(c.start, c.after);
    // A series that has ended gives no key. Turning that into an empty text lets ended and
    // continuing rows share one comparison.
    EXPECT_EQ(next.key.value_or(""), c.next);
    // Ending is not a fault. Even a rule that matches no date, such as the weekly one for 30
    // February, must come back with neither a key nor a fault; the rules that do report a fault
    // have their own table below.
    EXPECT_FALSE(next.fault);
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
        NextCase{"NeverComes", "FREQ=WEEKLY;BYMONTH=2;BYMONTHDAY=30", "20261216090000",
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

// A text as a user may give it, and whether a rule comes of it. It can be the name of a choice or
// a rule in the RRULE form of iCalendar.
struct ParseCase {
    const char* name;
    const char* text;
    bool understood;
};

std::ostream& operator<<(std::ostream& out, const ParseCase& c) {
    return out << c.name;
}

class RuleParseTest : public ::testing::TestWithParam<ParseCase> {};

// Only acceptance is checked here, not the dates a rule gives. An accepted rule can still turn out
// to be one that cannot be followed, which shows only when it is searched.
TEST_P(RuleParseTest, TakesOnlyRulesLibicalUnderstands) {
    const ParseCase& c = GetParam();
    EXPECT_EQ(RepeatRule::fromArgument(c.text).has_value(), c.understood);
}

// Names of choices are matched in lower case only, so WEEK is refused, although the parts of a
// rule may be in either case, as the LowerCaseRule row above shows. A rule needs a frequency of a
// day or longer, an interval above zero, and at most one of COUNT and UNTIL. A blank inside the
// rule refuses it, and so does a part or a day with an unknown name.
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

// Every hour, and every minute, of 30 February: libical searched such a
// rule up to the year 2582 in one call.
const std::string kEveryHourOf30February =
    "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"
    "19,20,21,22,23";
// Adds sixty minutes to each of the 24 hours, which makes 1440 times for every day looked at. It
// must stay below the constant it is built from, because objects in one source file are
// initialised in the order of their definitions.
const std::string kEveryMinuteOf30February =
    kEveryHourOf30February +
    ";BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
    "29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,"
    "59";

// A rule that reads well but cannot be followed from the given start, with the reason expected.
// The start also serves as the moment to search from.
struct FaultCase {
    const char* name;
    // Holds its own text, since some rows take it from the std::string constants above and others
    // from a literal.
    std::string rule;
    const char* start;
    RuleFault fault;
};

// Prints the name alone, as a rule in this table can run to hundreds of characters.
std::ostream& operator<<(std::ostream& out, const FaultCase& c) {
    return out << c.name;
}

class UnfollowableRuleTest : public ::testing::TestWithParam<FaultCase> {};

// The search gives up within its budget instead of holding the program, and
// no occurrence that may be wrong is filed: the series counts as ended, and
// the answer says why, for the entry in the file as for a new series.
TEST_P(UnfollowableRuleTest, CountsAsEndedAndSaysWhy) {
    // The same fault is asked for along three paths: the rule searched directly, an entry read
    // from its stored text, and an entry made for a new series. Callers of each path can then give
    // the same reason.
    const FaultCase& c = GetParam();
    const std::optional<RepeatRule> rule = RepeatRule::fromArgument(c.rule);
    ASSERT_TRUE(rule);
    const SeriesSearch next = rule->occurrenceAfter(c.start, c.start);
    // The key is dereferenced only when the expectation fails, which is exactly when there is one
    // to print.
    EXPECT_FALSE(next.key) << *next.key;
    EXPECT_EQ(next.fault, c.fault);
    // Reading the entry must succeed although its rule cannot be followed. The fault belongs to
    // the search, so an entry already on file is still recognised and can say why it does not go
    // on.
    const std::optional<RepeatEntry> entry = RepeatEntry::parse(rule->text(), c.start);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->nextOccurrence(c.start).fault, c.fault);
    // Lets a new series be checked before it is filed: faultAhead reports what the search for its
    // next occurrence would run into, without a separate call to nextOccurrence.
    EXPECT_EQ(RepeatEntry::startingAt(*rule, c.start).faultAhead(), c.fault);
}

// The 30 February rows range from one time a day through 24 and 1440 to 3600, as 9:00:00 to
// 9:59:59 has 60 times 60 seconds, and all must end with the same fault. The week-number rows are
// refused although their starts fit the rule: Monday 2024-12-30 opens week 1 of 2025, and Monday
// 2020-12-28 opens week 53 of 2020. BYWEEKNO is therefore a fault whatever the interval, the count
// or the week.
INSTANTIATE_TEST_SUITE_P(
    Rules, UnfollowableRuleTest,
    ::testing::Values(
        FaultCase{"EveryMinuteOf30February", kEveryMinuteOf30February, "20261218070000",
                  RuleFault::OverBudget},
        FaultCase{"EveryHourOf30February", kEveryHourOf30February, "20261218070000",
                  RuleFault::OverBudget},
        FaultCase{"EveryDayOf30February", "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30", "20261218070000",
                  RuleFault::OverBudget},
        FaultCase{"EverySecondOf30February",
                  "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=9;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,"
                  "11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,"
                  "37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59;BYSECOND="
                  "0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,"
                  "29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,"
                  "55,56,57,58,59",
                  "20261218070000", RuleFault::OverBudget},
        // libical looks at every year up to 20000 for the first one.
        FaultCase{"EveryDayOfTheWeekOf30FebruaryYearly",
                  "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30;BYDAY=MO,TU,WE,TH,FR,SA,SU",
                  "20261218070000", RuleFault::OverBudget},
        // libical 3.0 gives Tuesday 2025-12-30 after Monday 2025-12-29 when
        // the series goes on from an occurrence, and misses week 52's days
        // in the next calendar year even from the series' start.
        FaultCase{"WeekOneMonday", "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO", "20241230090000",
                  RuleFault::WeekNumbers},
        FaultCase{"WeekOneMondayFromAnOccurrence", "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO",
                  "20251229090000", RuleFault::WeekNumbers},
        FaultCase{"WeekFiftyThreeEveryOtherYear", "FREQ=YEARLY;INTERVAL=2;BYWEEKNO=53;BYDAY=MO",
                  "20201228090000", RuleFault::WeekNumbers},
        FaultCase{"CountedWeeks", "FREQ=YEARLY;COUNT=3;BYWEEKNO=20", "20260511090000",
                  RuleFault::WeekNumbers}),
    [](const auto& row) { return std::string(row.param.name); });

// The counterpart of FaultCase: rules near the limits of the search that must still be accepted,
// so that the budget is not drawn too tight.
struct FollowableCase {
    const char* name;
    std::string rule;
    const char* start;
};

std::ostream& operator<<(std::ostream& out, const FollowableCase& c) {
    return out << c.name;
}

class FollowableRuleTest : public ::testing::TestWithParam<FollowableCase> {};

// Checks only that no fault lies ahead. Whether another occurrence follows is left open, as two of
// the rows have none after their start.
TEST_P(FollowableRuleTest, IsAcceptedForANewSeries) {
    const FollowableCase& c = GetParam();
    const std::optional<RepeatRule> rule = RepeatRule::fromArgument(c.rule);
    ASSERT_TRUE(rule);
    // An empty result means that the search ended in time, either with a date or with the end of
    // the series.
    EXPECT_FALSE(RepeatEntry::startingAt(*rule, c.start).faultAhead());
}

// EveryMinute names 1440 times a day, as many as the 30 February rule that goes over the budget,
// yet its next one, 07:01, lies a minute after the start. What counts is how long the search goes
// without a match, not how many times the rule names. FirstOfTheMonthByDays has to pass over two
// weeks of days, from 18 December to 09:00 on 1 January, and must still fit.
INSTANTIATE_TEST_SUITE_P(
    Rules, FollowableRuleTest,
    ::testing::Values(
        FollowableCase{"Day", "day", "20261218070000"},
        FollowableCase{"EveryMinute",
                       "FREQ=DAILY;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,"
                       "22,23;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,"
                       "23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,"
                       "48,49,50,51,52,53,54,55,56,57,58,59",
                       "20261218070000"},
        // Found by a search of a month's days each: libical looks at every
        // day, and finds one in time.
        FollowableCase{"FirstOfTheMonthByDays", "FREQ=DAILY;BYMONTHDAY=1;BYHOUR=9",
                       "20261218070000"},
        FollowableCase{"LeapDayEveryFourYears", "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
                       "20240229090000"},
        // libical ends these at once: a reminder that comes once.
        FollowableCase{"NeverComesWeekly", "FREQ=WEEKLY;BYMONTH=2;BYMONTHDAY=30", "20261218070000"},
        FollowableCase{"EndedBeforeItsStart", "FREQ=DAILY;UNTIL=20200101T000000",
                       "20261218070000"}),
    [](const auto& row) { return std::string(row.param.name); });

// Series as python3-dateutil's rrule gives them from the same start
// (tests/store/dateutil_series.py prints these rows). Each occurrence is
// dismissed in turn, and its entry read back as the file holds it: a series
// that goes on from each occurrence keeps the dates of one followed from
// its first.
struct SeriesCase {
    // Names the pattern of the series; the failure message adds the occurrence after which the
    // dates parted.
    const char* name;
    const char* rule;
    // The start of the series comes first, then each occurrence in order, so the list must not be
    // empty. For a rule with COUNT it must run to the very last date, because the test then
    // expects nothing more; for other rules it may stop anywhere.
    std::vector<std::string> dates;
};

std::ostream& operator<<(std::ostream& out, const SeriesCase& c) {
    return out << c.name;
}

class SeriesLikeDateutilTest : public ::testing::TestWithParam<SeriesCase> {};

// Plays through the life of a repeating reminder. Each round searches from the current occurrence,
// writes the entry for the one found, and reads it back under its new key. Anything the written
// form loses, such as the first start of a counted series, would shift a later date.
TEST_P(SeriesLikeDateutilTest, DismissingEachOccurrenceFilesTheNextOne) {
    const SeriesCase& c = GetParam();
    // Uses parse, as the rows hold rules only and no names of choices.
    const std::optional<RepeatRule> rule = RepeatRule::parse(c.rule);
    ASSERT_TRUE(rule);
    std::string key = c.dates.front();
    // The first date is the start of the series, so the loop begins its comparisons at the second.
    RepeatEntry entry = RepeatEntry::startingAt(*rule, key);
    for (std::size_t i = 1; i < c.dates.size(); ++i) {
        const SeriesSearch next = entry.nextOccurrence(key);
        // Stops the test at the first wrong date, since the next line dereferences the key and
        // later rounds would build on it. The word none can equal no date, so a series that ends
        // too early fails here too.
        ASSERT_EQ(next.key.value_or("none"), c.dates[i]) << "after " << key;
        key = *next.key;
        // The value is written for the new key and parsed with that same key, because the text
        // alone does not say when the occurrence is: the time is in the key, and the value adds
        // other times only where they are needed.
        const std::optional<RepeatEntry> stored =
            RepeatEntry::parse(entry.advancedTo(key).value(key), key);
        ASSERT_TRUE(stored);
        // Goes on from the entry that was read back, not from the one in memory, so that losses
        // add up over the rounds and come to light.
        entry = *stored;
    }
    // A series without COUNT goes on past the listed dates, so only a counted one can be checked
    // for its end. CountedWeekdays has COUNT=4 and four dates: after 4 January there must be no
    // fifth.
    if (rule->counts()) {
        EXPECT_FALSE(entry.nextOccurrence(key).key);
    }
}

// The rows pick rules where going on from an occurrence could lose the rhythm. With WKST=SU,
// Sunday 20 December opens a week that runs to Saturday the 26th; the next week is skipped, and
// Sunday 3 January follows. With weeks from Monday, that first Sunday would close its week and the
// third date would be Saturday 2 January. EveryThirdDayOnWeekends steps through 22, 25, 28 and 31
// December before it meets a weekend day again on 3 January.
INSTANTIATE_TEST_SUITE_P(
    Rules, SeriesLikeDateutilTest,
    ::testing::Values(SeriesCase{"WeeklyEveryOtherMondayAndThursday",
                                 "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH",
                                 {"20261221090000", "20261224090000", "20270104090000",
                                  "20270107090000", "20270118090000", "20270121090000"}},
                      SeriesCase{"WeeklyEveryOtherWeekendFromSunday",
                                 "FREQ=WEEKLY;INTERVAL=2;BYDAY=SA,SU;WKST=SU",
                                 {"20261220080000", "20261226080000", "20270103080000",
                                  "20270109080000", "20270117080000", "20270123080000"}},
                      SeriesCase{"WeeklyEveryThirdWeekWeekStartWednesday",
                                 "FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,FR;WKST=WE",
                                 {"20261218070000", "20261221070000", "20270108070000",
                                  "20270111070000", "20270129070000", "20270201070000"}},
                      SeriesCase{"MonthlySecondOfMondaysAndTuesdays",
                                 "FREQ=MONTHLY;BYDAY=MO,TU;BYSETPOS=2",
                                 {"20261207090000", "20270105090000", "20270202090000",
                                  "20270302090000", "20270406090000", "20270504090000"}},
                      SeriesCase{"MonthlyLastWorkday",
                                 "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
                                 {"20261231170000", "20270129170000", "20270226170000",
                                  "20270331170000", "20270430170000", "20270531170000"}},
                      SeriesCase{"MonthlyLastDay",
                                 "FREQ=MONTHLY;BYMONTHDAY=-1",
                                 {"20270131080000", "20270228080000", "20270331080000",
                                  "20270430080000", "20270531080000", "20270630080000"}},
                      SeriesCase{"MonthlyThe31st",
                                 "FREQ=MONTHLY;BYMONTHDAY=31",
                                 {"20270131080000", "20270331080000", "20270531080000",
                                  "20270731080000", "20270831080000", "20271031080000"}},
                      SeriesCase{"EveryOtherMonthFirstAndLastFriday",
                                 "FREQ=MONTHLY;INTERVAL=2;BYDAY=1FR,-1FR",
                                 {"20270101120000", "20270129120000", "20270305120000",
                                  "20270326120000", "20270507120000", "20270528120000"}},
                      SeriesCase{"YearlyLastDayOfTheYear",
                                 "FREQ=YEARLY;BYYEARDAY=-1",
                                 {"20261231230000", "20271231230000", "20281231230000",
                                  "20291231230000", "20301231230000", "20311231230000"}},
                      SeriesCase{"YearlyLeapDay",
                                 "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29",
                                 {"20240229090000", "20280229090000", "20320229090000",
                                  "20360229090000", "20400229090000", "20440229090000"}},
                      SeriesCase{"YearlyLastSundayOfMarchAndOctober",
                                 "FREQ=YEARLY;BYMONTH=3,10;BYDAY=-1SU",
                                 {"20270328010000", "20271031010000", "20280326010000",
                                  "20281029010000", "20290325010000", "20291028010000"}},
                      SeriesCase{"EveryThirdDayOnWeekends",
                                 "FREQ=DAILY;INTERVAL=3;BYDAY=SA,SU",
                                 {"20261219100000", "20270103100000", "20270109100000",
                                  "20270124100000", "20270130100000", "20270214100000"}},
                      SeriesCase{"DailyTwiceADay",
                                 "FREQ=DAILY;BYHOUR=9,21",
                                 {"20261231090000", "20261231210000", "20270101090000",
                                  "20270101210000", "20270102090000", "20270102210000"}},
                      SeriesCase{"CountedWeekdays",
                                 "FREQ=WEEKLY;COUNT=4;BYDAY=MO,WE,FR",
                                 {"20261228090000", "20261230090000", "20270101090000",
                                  "20270104090000"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A rule is recognised by its content and not by how it was entered, so a typed rule equal to a
// choice is described in that choice's words.
TEST(RepeatRuleTest, NamesTheChoicesInWordsAndOtherRulesByTheirText) {
    EXPECT_EQ(RepeatRule::fromArgument("weekday")->description(), "every weekday");
    // Blanks around the rule are dropped and its letters may be small, whereas a blank inside it
    // is refused.
    EXPECT_EQ(RepeatRule::parse(" freq=weekly ")->description(), "every week");
    EXPECT_EQ(RepeatRule::parse("freq=weekly")->choice(), RepeatChoice::Week);
    // The interval alone takes this rule out of the weekly choice. Its text comes back in
    // capitals, which is the form shown to the user.
    const std::optional<RepeatRule> other = RepeatRule::parse("freq=weekly;interval=2");
    EXPECT_EQ(other->choice(), RepeatChoice::Other);
    EXPECT_EQ(other->description(), "FREQ=WEEKLY;INTERVAL=2");
    // The last day of every month has a name, and the rule a user already
    // filed for it is shown by that name.
    EXPECT_EQ(RepeatRule::fromArgument("month-end")->text(), "FREQ=MONTHLY;BYMONTHDAY=-1");
    EXPECT_EQ(RepeatRule::of(RepeatChoice::MonthEnd)->description(), "every month on the last day");
    EXPECT_EQ(RepeatRule::parse("freq=monthly;bymonthday=-1")->choice(), RepeatChoice::MonthEnd);
    // Only -1, the last day, has a name; the day before it is an ordinary rule.
    EXPECT_EQ(RepeatRule::parse("FREQ=MONTHLY;BYMONTHDAY=-2")->choice(), RepeatChoice::Other);
    // Neither value leads to a rule: nothing repeats under Never, and Other covers many different
    // rules, such as the two above. Callers must check the result before they use it.
    EXPECT_FALSE(RepeatRule::of(RepeatChoice::Never));
    EXPECT_FALSE(RepeatRule::of(RepeatChoice::Other));
}

// An entry as filed, and what dismissing it leaves behind. The value is the rule, followed where
// needed by RECURRENCE-ID, the scheduled time of an occurrence that was moved, and DTSTART, the
// first start of the series.
struct EntryCase {
    const char* name;
    const char* key;
    const char* value;
    // The moment of dismissal. It can be later than the key, or earlier on the clock when an hour
    // repeats.
    const char* present;
    const char* next;         // the occurrence dismissing files; empty: ended
    const char* valueOfNext;  // its entry's value under that key
};

std::ostream& operator<<(std::ostream& out, const EntryCase& c) {
    return out << c.name;
}

class RepeatEntryTest : public ::testing::TestWithParam<EntryCase> {};

// Goes through one dismissal: read the entry, write it back unchanged, search for the next
// occurrence, and write the entry to be filed under that key.
TEST_P(RepeatEntryTest, DismissingFilesTheNextOccurrenceOfTheSchedule) {
    const EntryCase& c = GetParam();
    const std::optional<RepeatEntry> entry = RepeatEntry::parse(c.value, c.key);
    ASSERT_TRUE(entry);
    // Reading and writing must give the same text under the same key, so that saving a file does
    // not alter entries nobody touched.
    EXPECT_EQ(entry->value(c.key), c.value);
    const std::optional<std::string> next = entry->nextOccurrence(c.present).key;
    // Compares the end of a series as an empty text, and stops here on a mismatch because the
    // value below is that of the expected key.
    ASSERT_EQ(next.value_or(""), c.next);
    // After the last occurrence there is no entry to write.
    if (next) {
        // The next occurrence stands on its schedule again, so RECURRENCE-ID is gone from its
        // value, while DTSTART stays for as long as a count depends on it.
        EXPECT_EQ(entry->advancedTo(*next).value(*next), c.valueOfNext);
    }
}

// A snoozed entry is followed from its scheduled time: moved to 09:10 and dismissed at 09:12, it
// comes next a week later at 09:00, not at 09:10. For a count, DTSTART keeps the tally: three days
// from the 16th end on the 18th, whereas a count begun anew at the key of the 17th would run to
// the 19th. In the repeated hour the present, 02:10, is earlier than the key, 02:30, so searching
// from the present alone would find the same occurrence again.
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

// The table tests of the same name run under the prefix Entries, so this plain test forms a suite
// of its own and needs no parameter. Each refusal spoils one thing in an otherwise good entry.
TEST(RepeatEntryTest, AnEntryThatCannotBeFollowedRepeatsNothing) {
    EXPECT_FALSE(RepeatEntry::parse("FREQ=FORTNIGHTLY", "20261221090000"));
    // The times inside a value have the form 20261221T090000; a date with dashes is refused, and
    // the whole entry with it.
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY RECURRENCE-ID=2026-12-21", "20261221090000"));
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY;COUNT=2 DTSTART=x", "20261221090000"));
    // The key has 13 digits, one short, and is refused although the rule is good.
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY", "2026122109000"));
    // Has the right shape but names month 13, so the digits are checked as a date too.
    EXPECT_FALSE(RepeatEntry::parse("FREQ=DAILY RECURRENCE-ID=20261321T090000", "20261221090000"));
    // Words of a later form are passed by.
    EXPECT_TRUE(RepeatEntry::parse("FREQ=DAILY X-LATER=1", "20261221090000"));
}

// A local Berlin time's key at a moment given in UTC.
std::string berlinKeyAt(int year, int month, int day, int hour, int minute, int second) {
    // Cleared first, so that the fields not set below are zero. The struct counts years from 1900
    // and months from 0.
    std::tm utc{};
    utc.tm_year = year - 1900;
    utc.tm_mon = month - 1;
    utc.tm_mday = day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // Reads the fields as UTC whatever the local zone is, unlike mktime. The conversion after it
    // does use the zone of the process, so this helper gives Berlin keys only in tests that run on
    // the BerlinTime fixture.
    const std::time_t moment = ::timegm(&utc);
    std::tm local{};
    ::localtime_r(&moment, &local);
    // Room for the 14 digits and the closing zero.
    char key[16];
    std::strftime(key, sizeof key, "%Y%m%d%H%M%S", &local);
    return key;
}

// 2027-03-28: 02:00 CET is 03:00 CEST, at 01:00 UTC.
TEST_F(BerlinTime, AnOccurrenceInTheSkippedHourIsDueAtTheFirstSecondAfterTheGap) {
    const std::optional<std::string> next =
        RepeatRule::of(RepeatChoice::Day)->occurrenceAfter("20270327023000", "20270327023000").key;
    // An empty result is unequal to the text, so this also protects the dereference below. The key
    // names 02:30, a time the clock does not show that day; it is kept as it is and not moved to
    // 03:30.
    ASSERT_EQ(next, "20270328023000");
    // A reminder's line is its key, an equals sign and its text.
    const std::string line = *next + "=x";
    EXPECT_EQ(berlinKeyAt(2027, 3, 28, 0, 59, 59), "20270328015959");
    // One second before the gap the clock reads 01:59:59, which is still before 02:30.
    EXPECT_FALSE(isDue(berlinKeyAt(2027, 3, 28, 0, 59, 59), line));
    EXPECT_EQ(berlinKeyAt(2027, 3, 28, 1, 0, 0), "20270328030000");
    // The next second reads 03:00:00, already later than 02:30, so the reminder comes at once and
    // is not lost with the skipped hour.
    EXPECT_TRUE(isDue(berlinKeyAt(2027, 3, 28, 1, 0, 0), line));
}

// 2027-10-31: 03:00 CEST is 02:00 CET, at 01:00 UTC; 02:30 comes twice.
TEST_F(BerlinTime, AnOccurrenceInTheRepeatedHourComesOnce) {
    // At 00:30 UTC summer time still holds, so Berlin reads 02:30; an hour later winter time has
    // begun, and it reads 02:30 again.
    const std::string firstPass = berlinKeyAt(2027, 10, 31, 0, 30, 0);
    const std::string secondPass = berlinKeyAt(2027, 10, 31, 1, 30, 0);
    ASSERT_EQ(firstPass, "20271031023000");
    // Both passes have the same key, so the key cannot tell them apart. That the occurrence comes
    // once must follow from the search.
    ASSERT_EQ(secondPass, "20271031023000");
    const std::optional<RepeatEntry> entry = RepeatEntry::parse("FREQ=DAILY", "20271031023000");
    ASSERT_TRUE(entry);
    // Dismissed in the first pass: the second pass finds tomorrow's.
    const std::optional<std::string> next = entry->nextOccurrence(firstPass).key;
    ASSERT_EQ(next, "20271101023000");
    // By now the entry stands under tomorrow's key, which is later than the key of the second
    // pass, so nothing comes due again that night.
    EXPECT_FALSE(isDue(secondPass, *next + "=x"));
}

}  // namespace
}  // namespace memvane

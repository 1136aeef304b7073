/*
 * Checks how times given on the command line become the 14-digit local keys of reminders: a date
 * and time of day, the name of an existing reminder, and a span counted from now. The conversions
 * return an optional and take an error object, so each refused row also looks for words in its
 * English message. Most fixtures derive from BerlinTime, since what a local time means around the
 * clock changes depends on the zone of the process. Spans are first read into seconds and then, in
 * separate tests, added to a pinned moment, so no test reads the real clock.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <ostream>
#include <string>

#include "BerlinTime.h"
#include "store/ShellTime.h"

namespace memvane {
namespace {

using testing::BerlinTime;

// Exactly one of key and error is set in each row, and key decides which of the two is looked at.
struct AtCase {
    const char* text;
    const char* key;    // nullptr: refused
    const char* error;  // part of the message when refused
};

// Used by GoogleTest to show a failing row. The quotes make an empty text or a leading blank
// visible.
void PrintTo(const AtCase& row, std::ostream* os) {
    *os << '"' << row.text << '"';
}

// The row's key, or a refusal whose message holds the row's words.
void expectKeyOrError(const AtCase& row, const std::optional<std::string>& key,
                      const ShellTimeError& error) {
    // Shared check for both outcomes. An ASSERT leaves only this function and not the test that
    // called it, so a caller should have nothing after it that relies on success.
    if (row.key != nullptr) {
        ASSERT_TRUE(key.has_value()) << error.english();
        EXPECT_EQ(*key, row.key);
    } else {
        EXPECT_FALSE(key.has_value()) << key.value_or("");
        // Looks for a part of the message only, so the wording around it may change.
        EXPECT_NE(error.english().find(row.error), std::string::npos) << error.english();
    }
}

// BerlinTime is already a GoogleTest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class KeyOfLocalTimeTest : public BerlinTime, public ::testing::WithParamInterface<AtCase> {};

// The local zone decides about one of the refusals: a time the spring change skips is well formed
// but has no moment.
TEST_P(KeyOfLocalTimeTest, GivesTheKeyOrSaysWhatIsWrong) {
    const AtCase& row = GetParam();
    ShellTimeError error;
    const std::optional<std::string> key = keyOfLocalTime(row.text, error);
    expectKeyOrError(row, key, error);
}

// Two shapes are taken, with and without seconds, and missing seconds become 00. The shape is
// strict: single digits, a T, a second blank or fractions are answered with the expected pattern,
// while a well-formed text with impossible numbers is told whether its date or its time of day is
// wrong. 29 February passes in 2024 and fails in 2025.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyOfLocalTimeTest,
    ::testing::Values(AtCase{"2025-06-01 14:07", "20250601140700", nullptr},
                      AtCase{"2025-06-01 14:07:09", "20250601140709", nullptr},
                      AtCase{"2024-02-29 00:00", "20240229000000", nullptr},
                      AtCase{"9999-12-31 23:59:59", "99991231235959", nullptr},
                      // Around the change in spring: 02:00 to 02:59:59 never happen.
                      AtCase{"2025-03-30 01:59:59", "20250330015959", nullptr},
                      AtCase{"2025-03-30 02:00", nullptr, "does not exist"},
                      AtCase{"2025-03-30 02:30:15", nullptr, "does not exist"},
                      AtCase{"2025-03-30 03:00", "20250330030000", nullptr},
                      // In autumn 02:30 happens twice: the same key either way.
                      AtCase{"2025-10-26 02:30", "20251026023000", nullptr},
                      AtCase{"2025-02-30 10:00", nullptr, "'2025-02-30' is not a date"},
                      AtCase{"2025-02-29 10:00", nullptr, "is not a date"},
                      AtCase{"2025-13-01 10:00", nullptr, "is not a date"},
                      AtCase{"2025-00-10 10:00", nullptr, "is not a date"},
                      AtCase{"2025-04-31 10:00", nullptr, "is not a date"},
                      AtCase{"0000-01-01 10:00", nullptr, "is not a date"},
                      AtCase{"2025-06-01 24:00", nullptr, "is not a time of day"},
                      AtCase{"2025-06-01 12:60", nullptr, "is not a time of day"},
                      AtCase{"2025-06-01 12:00:60", nullptr, "is not a time of day"},
                      AtCase{"2025-6-1 12:00", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"2025-06-01T12:00", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"2025-06-01  12:00", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{" 2025-06-01 12:00", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"2025-06-01 12", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"2025-06-01 12:00:00.5", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"tomorrow", nullptr, "YYYY-MM-DD HH:MM"},
                      AtCase{"", nullptr, "YYYY-MM-DD HH:MM"}));

// How --delete and --move name a reminder: the date --list prints, the key
// --add prints, or the minute as --at takes it; the key whatever the local
// clocks did then.
struct NameCase {
    const char* name;
    const char* text;
    const char* key;  // nullptr: refused
    // True when the text gave no seconds, so that the name stands for the whole minute. Rows that
    // are refused do not use it.
    bool wholeMinute;
    const char* error;  // part of the message when refused
};

void PrintTo(const NameCase& row, std::ostream* os) {
    *os << row.name;
}

class ReminderNameTest : public BerlinTime, public ::testing::WithParamInterface<NameCase> {};

// Unlike the time for a new reminder, a name only has to match what a file may hold, so 02:30:15
// on 2025-03-30 is taken here and refused by keyOfLocalTime.
TEST_P(ReminderNameTest, GivesTheKeyOrSaysWhatIsWrong) {
    const NameCase& row = GetParam();
    ShellTimeError error;
    const std::optional<ReminderName> name = reminderNameOf(row.text, error);
    if (row.key != nullptr) {
        ASSERT_TRUE(name.has_value()) << error.english();
        EXPECT_EQ(name->key, row.key);
        // Two rows give the same key from different texts, 20270105143000 and 2027-01-05 14:30,
        // and only this flag tells them apart.
        EXPECT_EQ(name->wholeMinute, row.wholeMinute);
    } else {
        // The name is dereferenced only if the expectation fails, that is, when there is one.
        EXPECT_FALSE(name.has_value()) << name->key;
        EXPECT_NE(error.english().find(row.error), std::string::npos) << error.english();
    }
}

// A key is checked like a written date: 20250229100000 is refused with its date spelled out as
// '2025-02-29'. When the shape is wrong, the message shows the patterns and a sample key, which is
// why the row with a trailing blank looks for digits that are not in its own text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderNameTest,
    ::testing::Values(
        NameCase{"Listed", "2025-06-01 14:07:09", "20250601140709", false, nullptr},
        NameCase{"LeapDay", "2024-02-29 00:00:00", "20240229000000", false, nullptr},
        NameCase{"FirstYear", "0001-01-01 00:00:00", "00010101000000", false, nullptr},
        NameCase{"LastSecond", "9999-12-31 23:59:59", "99991231235959", false, nullptr},
        // A key in the hour that the spring change skips can stand in a
        // file all the same.
        NameCase{"SkippedHour", "2025-03-30 02:30:15", "20250330023015", false, nullptr},
        NameCase{"Key", "20270105143000", "20270105143000", false, nullptr},
        NameCase{"KeyInSkippedHour", "20250330023015", "20250330023015", false, nullptr},
        NameCase{"Minute", "2027-01-05 14:30", "20270105143000", true, nullptr},
        NameCase{"TrailingBlank", "2025-06-01 14:07:09 ", nullptr, false, "20270105143000"},
        NameCase{"ShortKey", "2025060114070", nullptr, false, "YYYY-MM-DD HH:MM:SS"},
        NameCase{"LongKey", "202506011407090", nullptr, false, "YYYY-MM-DD HH:MM:SS"},
        NameCase{"Empty", "", nullptr, false, "YYYY-MM-DD HH:MM"},
        NameCase{"NoDayInFebruary", "2025-02-29 10:00:00", nullptr, false,
                 "'2025-02-29' is not a date"},
        NameCase{"KeyOfNoDay", "20250229100000", nullptr, false, "'2025-02-29' is not a date"},
        NameCase{"Month13", "2025-13-01 10:00:00", nullptr, false, "is not a date"},
        NameCase{"Month0", "2025-00-01 10:00:00", nullptr, false, "is not a date"},
        NameCase{"Day0", "2025-04-00 10:00:00", nullptr, false, "is not a date"},
        NameCase{"Year0", "0000-01-01 10:00:00", nullptr, false, "is not a date"},
        NameCase{"Hour24", "2025-06-01 24:00:00", nullptr, false, "is not a time of day"},
        NameCase{"Second60", "2025-06-01 12:00:60", nullptr, false, "is not a time of day"},
        NameCase{"MinuteOfHour24", "2025-06-01 24:00", nullptr, false, "is not a time of day"},
        NameCase{"KeySecond60", "20250601120060", nullptr, false, "is not a time of day"}),
    [](const ::testing::TestParamInfo<NameCase>& row) { return std::string(row.param.name); });

// A minute names the reminders of its seconds; a key its own alone.
TEST(ReminderNameTest, AMinuteNamesEachOfItsSeconds) {
    // With wholeMinute set, the seconds of the key do not matter: 14:30:00 and 14:30:59 both
    // match, and 14:31:00 does not.
    const ReminderName minute{.key = "20270105143000", .wholeMinute = true};
    EXPECT_TRUE(minute.names("20270105143000"));
    EXPECT_TRUE(minute.names("20270105143059"));
    EXPECT_FALSE(minute.names("20270105143100"));
    // The first 12 digits alone are not a key, so they do not match even though they agree with
    // the minute.
    EXPECT_FALSE(minute.names("202701051430"));
    const ReminderName key{.key = "20270105143000", .wholeMinute = false};
    EXPECT_TRUE(key.names("20270105143000"));
    EXPECT_FALSE(key.names("20270105143001"));
}

// A span as typed and the seconds it stands for. The number is a long long because the longest
// accepted span does not fit in 32 bits.
struct InCase {
    const char* text;
    long long seconds;  // -1: refused
};

void PrintTo(const InCase& row, std::ostream* os) {
    *os << '"' << row.text << '"';
}

class DurationSecondsTest : public ::testing::TestWithParam<InCase> {};

TEST_P(DurationSecondsTest, ReadsNumbersWithUnits) {
    const InCase& row = GetParam();
    ShellTimeError error;
    const std::optional<long long> seconds = durationSeconds(row.text, error);
    // Zero is a good answer, as in 0m, so refusal is marked by a negative number.
    if (row.seconds >= 0) {
        ASSERT_TRUE(seconds.has_value()) << error.english();
        EXPECT_EQ(*seconds, row.seconds);
    } else {
        EXPECT_FALSE(seconds.has_value()) << *seconds;
        // The message must quote the text, so that the user sees what was refused.
        EXPECT_NE(error.english().find(row.text), std::string::npos) << error.english();
    }
}

// Units go from days down to seconds, each at most once and in lower case, with no blanks:
// 1d2h3m4s is 86400 + 7200 + 180 + 4 = 93784, while 30m1h, 1h1h and 10M are refused. A number
// needs its unit, and a unit its number. The longest span taken is 36525 days, or 3155760000
// seconds; one more day is refused.
INSTANTIATE_TEST_SUITE_P(Cases, DurationSecondsTest,
                         ::testing::Values(InCase{"10m", 600}, InCase{"2h", 7200},
                                           InCase{"1d", 86400}, InCase{"1h30m", 5400},
                                           InCase{"90s", 90}, InCase{"0m", 0},
                                           InCase{"1d2h3m4s", 93784}, InCase{"36525d", 3155760000},
                                           InCase{"36526d", -1}, InCase{"", -1}, InCase{"10", -1},
                                           InCase{"m", -1}, InCase{"30m1h", -1}, InCase{"1h1h", -1},
                                           InCase{"10M", -1}, InCase{"-5m", -1}, InCase{"1.5h", -1},
                                           InCase{"1h 30m", -1}, InCase{"1w", -1}));

// A present moment, a span, and the key the clock will show when that span has passed.
struct AfterCase {
    const char* name;
    const char* now;  // local time in Berlin
    long long seconds;
    const char* key;
};

void PrintTo(const AfterCase& row, std::ostream* os) {
    *os << row.name;
}

class KeyAfterTest : public BerlinTime, public ::testing::WithParamInterface<AfterCase> {};

// The pinned clock: a local Berlin time as the moment it names.
std::time_t berlinMoment(const char* local) {
    // Cleared because strptime sets only the fields its format names.
    std::tm fields{};
    EXPECT_NE(::strptime(local, "%Y-%m-%d %H:%M:%S", &fields), nullptr) << local;
    // Leaves it to mktime to find out whether summer time holds. With the zero from above,
    // 14:07:09 in June would be taken as winter time and land an hour off.
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

// The span is added to the moment and not to the digits of the clock, so the key can move by more
// or less than the span when the clocks change between.
TEST_P(KeyAfterTest, CountsElapsedSecondsInLocalTime) {
    const AfterCase& row = GetParam();
    ShellTimeError error;
    const std::optional<std::string> key = keyAfter(berlinMoment(row.now), row.seconds, error);
    ASSERT_TRUE(key.has_value()) << error.english();
    EXPECT_EQ(*key, row.key);
}

// From 12:00 on the day before the spring change, 86400 seconds end at 13:00, as that day has only
// 23 hours. In autumn two hours from 01:30 pass the first 02:30 and end at the second.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAfterTest,
    ::testing::Values(
        AfterCase{"TenMinutes", "2025-06-01 14:07:09", 600, "20250601141709"},
        AfterCase{"OverMidnight", "2025-12-31 23:50:00", 3600, "20260101005000"},
        // An hour of real time across the change in spring reads two on the
        // clock, and none across the change in autumn.
        AfterCase{"AcrossSpringChange", "2025-03-30 01:30:00", 3600, "20250330033000"},
        AfterCase{"AcrossAutumnChange", "2025-10-26 01:30:00", 7200, "20251026023000"},
        AfterCase{"DayAcrossSpringChange", "2025-03-29 12:00:00", 86400, "20250330130000"}),
    [](const ::testing::TestParamInfo<AfterCase>& row) { return std::string(row.param.name); });

// Around the change in autumn the clock shows 02:00 to 02:59:59 twice, in
// summer time (UTC+2) and then in winter time (UTC+1), and the keys, local
// wall-clock times, repeat with it. A time counted from now never gives a key
// earlier than the present one.
struct RepeatedHourCase {
    const char* name;
    // Given in UTC, since a local time in the repeated hour would name two moments.
    const char* nowUtc;
    long long seconds;
    const char* key;
};

void PrintTo(const RepeatedHourCase& row, std::ostream* os) {
    *os << row.name;
}

class KeyAfterInTheRepeatedHourTest : public BerlinTime,
                                      public ::testing::WithParamInterface<RepeatedHourCase> {};

// Needs no summer-time flag and no zone, so each text names exactly one moment.
std::time_t utcMoment(const char* utc) {
    std::tm fields{};
    EXPECT_NE(::strptime(utc, "%Y-%m-%d %H:%M:%S", &fields), nullptr) << utc;
    return ::timegm(&fields);
}

// Moves the present through both passes of the hour. A key earlier than the present one would
// count as passed already, so the reminder would come at once instead of after its span.
TEST_P(KeyAfterInTheRepeatedHourTest, NeverGivesAKeyBeforeThePresentOne) {
    const RepeatedHourCase& row = GetParam();
    ShellTimeError error;
    const std::optional<std::string> key = keyAfter(utcMoment(row.nowUtc), row.seconds, error);
    ASSERT_TRUE(key.has_value()) << error.english();
    EXPECT_EQ(*key, row.key);
}

// The UTC times read as Berlin time plus two hours before 01:00 UTC and plus one after it. From
// 00:10 UTC, which is 02:10, 4200 seconds lead to 01:20 UTC, the second 02:20; its key is later
// than the present one and stands. From 00:50 UTC the same span leads to 02:00 UTC, which is 03:00
// and past the repeated hour.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyAfterInTheRepeatedHourTest,
    ::testing::Values(
        // 02:50 summer time: 20 minutes on is 02:10 winter time, whose key
        // has passed already; the present key is filed instead.
        RepeatedHourCase{"FromTheFirstHourIntoTheSecond", "2025-10-26 00:50:00", 1200,
                         "20251026025000"},
        RepeatedHourCase{"NothingFromTheFirstHourIntoTheSecond", "2025-10-26 00:50:00", 0,
                         "20251026025000"},
        // Keys later than the present one stand, though the first 02:20 comes
        // an hour before the second that was meant.
        RepeatedHourCase{"FromTheFirstHourToALaterKeyOfTheSecond", "2025-10-26 00:10:00", 4200,
                         "20251026022000"},
        RepeatedHourCase{"WithinTheFirstHour", "2025-10-26 00:10:00", 600, "20251026022000"},
        RepeatedHourCase{"FromTheFirstHourPastTheSecond", "2025-10-26 00:50:00", 4200,
                         "20251026030000"},
        RepeatedHourCase{"WithinTheSecondHour", "2025-10-26 01:10:00", 600, "20251026022000"}),
    [](const ::testing::TestParamInfo<RepeatedHourCase>& row) {
        return std::string(row.param.name);
    });

// Two hours from 23:00 on the last day lead into the year 10000, whose five digits do not fit a
// 14-digit key. The call must refuse and name the limit.
TEST_F(BerlinTime, KeyAfterRefusesAMomentPastTheYear9999) {
    ShellTimeError error;
    EXPECT_FALSE(keyAfter(berlinMoment("9999-12-31 23:00:00"), 7200, error).has_value());
    EXPECT_NE(error.english().find("9999"), std::string::npos) << error.english();
}

}  // namespace
}  // namespace memvane

/*
 * Checks how date-times turn into calendar fields and back, where a date-time is a double counting
 * days from 30 December 1899 with the time of day as its fraction. Tables cover decoding, with its
 * rounding and clamping, and the validity check on fields. Encoding is first compared with known
 * numbers, then both directions are run against each other over the whole range of days and over
 * samples of the time of day. The remaining tests cover splitting a value into date and time,
 * adding seconds, and month lengths.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include "store/DateTime.h"

namespace memvane {

// Has to stay outside the unnamed namespace below: argument-dependent lookup searches the
// namespace of DateTimeFields itself and would not see it there. Failures would then show raw
// bytes in place of a date.
void PrintTo(const DateTimeFields& f, std::ostream* os) {
    *os << f.year << '-' << f.month << '-' << f.day << ' ' << f.hour << ':' << f.minute << ':'
        << f.second << '.' << f.millisecond;
}

namespace {

// A double, so that dividing a whole count of milliseconds by it keeps the fraction.
constexpr double kMsPerDay = 86'400'000.0;

// Leaves the time at midnight unless it is given. Some loops below declare a variable of the same
// name, which hides this function until their scope ends.
DateTimeFields fields(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTimeFields{y, mo, d, h, mi, s, ms};
}

struct DecodeCase {
    const char* name;
    double value;
    DateTimeFields expected;
};

void PrintTo(const DecodeCase& row, std::ostream* os) {
    *os << row.name;
}

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, GivesFields) {
    EXPECT_EQ(decodeDateTime(DateTime::fromDays(GetParam().value)), GetParam().expected);
}

// 45356 is 5 March 2024.
const double kMarch5 = 45356.0;

// Decoding rounds to the nearest millisecond before it splits the fields, so the carry can run
// through day, month and year: 31 December 2024 plus 86399999.7 ms becomes 1 January 2025. The
// hair of 1e-10 days is under 0.01 ms and so rounds up to midnight. Before the epoch the fraction
// still counts forward, and -0.25 is 18:00 on 29 December. Values outside years 1 to 9999,
// infinity included, go to the nearer end, but NaN gives the epoch.
INSTANTIATE_TEST_SUITE_P(
    Values, DecodeTest,
    ::testing::Values(
        DecodeCase{"Epoch", 0.0, fields(1899, 12, 30)},
        DecodeCase{"FirstOf1900", 2.0, fields(1900, 1, 1)},
        DecodeCase{"NoLeapDayIn1900", 61.0, fields(1900, 3, 1)},
        DecodeCase{"March5of2024", kMarch5, fields(2024, 3, 5)},
        DecodeCase{"WorkedExampleTime", kMarch5 + (14 * 3600000 + 7 * 60000 + 9480) / kMsPerDay,
                   fields(2024, 3, 5, 14, 7, 9, 480)},
        DecodeCase{"Noon", kMarch5 + 0.5, fields(2024, 3, 5, 12)},
        DecodeCase{"LastMillisecondOfDay", kMarch5 + 86399999 / kMsPerDay,
                   fields(2024, 3, 5, 23, 59, 59, 999)},
        DecodeCase{"HairBelowMidnightRoundsToNextDay", kMarch5 + 1.0 - 1e-10, fields(2024, 3, 6)},
        DecodeCase{"BelowHalfMillisecondRoundsDown", kMarch5 + 0.4 / kMsPerDay, fields(2024, 3, 5)},
        DecodeCase{"AboveHalfMillisecondRoundsUp", kMarch5 + 0.6 / kMsPerDay,
                   fields(2024, 3, 5, 0, 0, 0, 1)},
        DecodeCase{"RoundingCrossesYearEnd", 45657.0 + 86399999.7 / kMsPerDay, fields(2025, 1, 1)},
        DecodeCase{"LeapDay2024", 45351.0, fields(2024, 2, 29)},
        DecodeCase{"Year999", -328717.0, fields(999, 12, 31)},
        DecodeCase{"DayBeforeEpoch", -1.0, fields(1899, 12, 29)},
        DecodeCase{"BeforeEpochRunsOnLinearly", -0.25, fields(1899, 12, 29, 18)},
        DecodeCase{"FirstDayOfYear1", -693593.0, fields(1, 1, 1)},
        DecodeCase{"LastDayOfYear9999", 2958465.0, fields(9999, 12, 31)},
        DecodeCase{"BeyondYear9999IsClamped", 1e300, fields(9999, 12, 31, 23, 59, 59, 999)},
        DecodeCase{"InfinityIsClamped", std::numeric_limits<double>::infinity(),
                   fields(9999, 12, 31, 23, 59, 59, 999)},
        DecodeCase{"BeforeYear1IsClamped", -1e300, fields(1, 1, 1)},
        DecodeCase{"NotANumberIsEpoch", std::numeric_limits<double>::quiet_NaN(),
                   fields(1899, 12, 30)}),
    [](const auto& row) { return std::string(row.param.name); });

struct ValidityCase {
    const char* name;
    DateTimeFields fields;
    bool valid;
};

void PrintTo(const ValidityCase& row, std::ostream* os) {
    *os << row.name;
}

class ValidityTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(ValidityTest, Checks) {
    EXPECT_EQ(isValidDateTime(GetParam().fields), GetParam().valid);
}

// Each limit is tried just outside, such as hour 24 or month 13, and the years on both sides of
// it. The century rows need the full leap year rule: 1900 divides by 100 but not by 400 and has no
// 29 February, while 2000 has one.
INSTANTIATE_TEST_SUITE_P(
    Fields, ValidityTest,
    ::testing::Values(ValidityCase{"Ordinary", fields(2024, 3, 5, 14, 7, 9, 480), true},
                      ValidityCase{"LeapDayDivisibleBy4", fields(2024, 2, 29), true},
                      ValidityCase{"NoLeapDayInCommonYear", fields(2023, 2, 29), false},
                      ValidityCase{"NoLeapDayInCentury", fields(1900, 2, 29), false},
                      ValidityCase{"LeapDayIn400thYear", fields(2000, 2, 29), true},
                      ValidityCase{"April31", fields(2024, 4, 31), false},
                      ValidityCase{"December31", fields(2024, 12, 31), true},
                      ValidityCase{"Day0", fields(2024, 1, 0), false},
                      ValidityCase{"Month0", fields(2024, 0, 1), false},
                      ValidityCase{"Month13", fields(2024, 13, 1), false},
                      ValidityCase{"Year0", fields(0, 1, 1), false},
                      ValidityCase{"Year1", fields(1, 1, 1), true},
                      ValidityCase{"Year9999", fields(9999, 12, 31, 23, 59, 59, 999), true},
                      ValidityCase{"Year10000", fields(10000, 1, 1), false},
                      ValidityCase{"Hour24", fields(2024, 1, 1, 24), false},
                      ValidityCase{"Minute60", fields(2024, 1, 1, 0, 60), false},
                      ValidityCase{"Second60", fields(2024, 1, 1, 0, 0, 60), false},
                      ValidityCase{"Millisecond1000", fields(2024, 1, 1, 0, 0, 0, 1000), false},
                      ValidityCase{"NegativeHour", fields(2024, 1, 1, -1), false},
                      ValidityCase{"Value65535", fields(2024, 1, 65535), false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(EncodeDateTime, GivesDaysSince1899WithTimeAsFraction) {
    EXPECT_EQ(encodeDateTime(fields(1899, 12, 30)), DateTime());
    EXPECT_EQ(encodeDateTime(fields(2024, 3, 5)).days(), kMarch5);
    // Whole days must match exactly, but a time of day is compared with a few units of rounding
    // allowed. 18:00 is 0.75 of a day, so on 29 December 1899 the value is -1 + 0.75 = -0.25.
    EXPECT_DOUBLE_EQ(encodeDateTime(fields(2024, 3, 5, 18)).days(), kMarch5 + 0.75);
    EXPECT_DOUBLE_EQ(encodeDateTime(fields(1899, 12, 29, 18)).days(), -0.25);
}

// Every day from 1 January 0001 to 31 December 9999 decodes to the day after
// the previous one, and encodes back to its own number.
TEST(DateTimeRoundTrip, EveryDayOfTheRange) {
    // The first day is checked on its own because the loop needs a day before to count from.
    DateTimeFields previous = decodeDateTime(DateTime::fromDays(-693593.0));
    ASSERT_EQ(previous, fields(1, 1, 1));
    for (std::int64_t day = -693592; day <= 2958465; ++day) {
        const DateTimeFields fields = decodeDateTime(DateTime::fromDays(static_cast<double>(day)));
        DateTimeFields next = previous;
        // Steps the calendar by hand, so the expected date does not come from the decoder; it does
        // rest on daysInMonth, which has a test of its own. After 28 February 1900 the day becomes
        // 29, more than the 28 of that month, and the date moves to 1 March.
        if (++next.day > daysInMonth(next.year, next.month)) {
            next.day = 1;
            if (++next.month > 12) {
                next.month = 1;
                ++next.year;
            }
        }
        ASSERT_EQ(fields, next) << "day " << day;
        // Exact equality is right here, since a double holds whole numbers of this size without
        // rounding.
        ASSERT_EQ(encodeDateTime(fields).days(), static_cast<double>(day)) << "day " << day;
        previous = fields;
    }
    EXPECT_EQ(previous, fields(9999, 12, 31));
}

// Times of day survive encoding and decoding to the millisecond, at dates
// where a double holds the fraction with the least room to spare.
TEST(DateTimeRoundTrip, TimesOfDay) {
    // The further a value lies from 0, the coarser its fraction: near the end of 9999 neighbouring
    // doubles are about 0.04 ms apart, still well under the half millisecond that would change the
    // result.
    for (const DateTimeFields date :
         {fields(1, 1, 1), fields(1899, 12, 30), fields(2024, 3, 5), fields(9999, 12, 31)}) {
        // 7919 is prime, so the samples do not keep landing on the same seconds or milliseconds.
        // It gives 10911 times for each date without trying all 86.4 million.
        for (std::int64_t ms = 0; ms < 86'400'000; ms += 7919) {
            DateTimeFields fields = date;
            fields.hour = static_cast<int>(ms / 3'600'000);
            fields.minute = static_cast<int>(ms / 60'000 % 60);
            fields.second = static_cast<int>(ms / 1'000 % 60);
            fields.millisecond = static_cast<int>(ms % 1'000);
            ASSERT_EQ(decodeDateTime(encodeDateTime(fields)), fields);
        }
        // The last sample above is 23:59:56.290, so the final millisecond of the day, where
        // rounding up would change the date, is tried separately.
        DateTimeFields last = date;
        last.hour = 23;
        last.minute = 59;
        last.second = 59;
        last.millisecond = 999;
        EXPECT_EQ(decodeDateTime(encodeDateTime(last)), last);
    }
}

// A date picker takes the whole days of a value and a time picker its
// fraction, both cut toward zero: before 30 December 1899 the time of day is
// negative, so date plus time gives the value back on both sides of the epoch.
TEST(DateTimeParts, CutTowardZeroAndAddUpToTheValue) {
    struct Case {
        double days;
        double date;
        double timeOfDay;
    };
    // The fractions are halves and quarters, which a double holds exactly, so plain equality
    // works. For -0.25 the date is 0 and the time -0.25; rounding down would give -1 and 0.75.
    // This date part is therefore 30 December, although decoding the same value gives 29 December.
    for (const Case& row : {Case{kMarch5 + 0.75, kMarch5, 0.75}, Case{0.5, 0.0, 0.5},
                            Case{-0.25, 0.0, -0.25}, Case{-1.5, -1.0, -0.5}, Case{3.0, 3.0, 0.0}}) {
        const DateTime value = DateTime::fromDays(row.days);
        EXPECT_EQ(value.date().days(), row.date) << row.days;
        EXPECT_EQ(value.timeOfDay(), row.timeOfDay) << row.days;
        EXPECT_EQ(value.date().addDays(value.timeOfDay()), value) << row.days;
    }
}

TEST(DateTimeParts, AddSecondsMovesByWholeSecondsAcrossMidnight) {
    const DateTime lateEvening = encodeDateTime(fields(2024, 3, 5, 23, 55));
    // Compared as decoded fields, because a sum of day fractions may be off in its last bits and
    // rounding to the millisecond takes that away. Ten minutes after 23:55 is 0:05 on the next
    // day.
    EXPECT_EQ(decodeDateTime(lateEvening.addSeconds(600)), fields(2024, 3, 6, 0, 5));
    EXPECT_EQ(decodeDateTime(lateEvening.addSeconds(-3600)), fields(2024, 3, 5, 22, 55));
    EXPECT_LT(lateEvening, lateEvening.addSeconds(1));
}

TEST(DaysInMonth, KnowsLeapYearsAndRejectsBadMonths) {
    EXPECT_EQ(daysInMonth(2024, 2), 29);
    EXPECT_EQ(daysInMonth(2023, 2), 28);
    EXPECT_EQ(daysInMonth(2100, 2), 28);
    EXPECT_EQ(daysInMonth(2400, 2), 29);
    EXPECT_EQ(daysInMonth(2024, 4), 30);
    EXPECT_EQ(daysInMonth(2024, 12), 31);
    // A month outside 1 to 12 gives 0 days.
    EXPECT_EQ(daysInMonth(2024, 0), 0);
    EXPECT_EQ(daysInMonth(2024, 13), 0);
}

}  // namespace
}  // namespace memvane

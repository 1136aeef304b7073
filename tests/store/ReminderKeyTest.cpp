/*
 * Checks the text keys that stand for a reminder's second, both ways: made from a date-time, its
 * fields, a clock or two pickers, and read back from the start of an entry line. Made keys are
 * held against fixed texts, the general date formatter and the C library. Reading is tested with
 * lines that convert and lines that must raise EConvertError with an exact message, and round
 * trips then tie both directions together over many dates.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <ostream>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "store/DateFormat.h"
#include "store/EConvertError.h"
#include "store/ReminderKey.h"
#include "store/SystemClock.h"

namespace memvane {
namespace {

DateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return encodeDateTime(DateTimeFields{y, mo, d, h, mi, s, ms});
}

TEST(MakeKey, WritesWhatTheKeyFormatWrites) {
    const LocaleValues locale;
    // Dates over the whole range, with times that sweep the day and hit
    // rounding at the millisecond.
    for (double day = -693593.0; day <= 2958465.0; day += 997.0) {
        // 0.9999999999 of a day is under 9 microseconds short of a whole one, so rounding to the
        // millisecond carries it over; 0.999999 is 86 milliseconds short and does not. Both routes
        // must agree on either side.
        for (const double fraction : {0.0, 0.3, 0.5, 0.999999, 0.9999999999, 1.0 / 3.0}) {
            const DateTime value = DateTime::fromDays(day + fraction);
            ASSERT_EQ(makeKey(value), formatDateTime(kKeyFormat, value, locale)) << value.days();
        }
    }
}

TEST(MakeKey, PadsEveryField) {
    // Year 999 takes four places and one-digit fields take two, so these keys are 14 characters
    // long and sort as text in time order.
    EXPECT_EQ(makeKey(at(999, 1, 2, 3, 4, 5)), "09990102030405");
    EXPECT_EQ(makeKey(at(1, 1, 1, 0, 0, 0)), "00010101000000");
}

TEST(KeyOfFields, PadsEveryFieldAndLeavesOutTheMilliseconds) {
    EXPECT_EQ(keyOfFields(DateTimeFields{999, 1, 2, 3, 4, 5, 678}), "09990102030405");
    EXPECT_EQ(keyOfFields(DateTimeFields{9999, 12, 31, 23, 59, 59, 999}), "99991231235959");
}

TEST(MakeKey, RoundsToTheMillisecondBeforeDroppingIt) {
    // Unlike keyOfFields, which cuts 999 milliseconds off, makeKey rounds first: 59.9996 seconds
    // become 60.000, which carries through minute and hour into the next day.
    EXPECT_EQ(makeKey(at(2024, 3, 5, 23, 59, 59).addSeconds(0.9996)), "20240306000000");
}

struct ClockCase {
    const char* name;
    DateTime now;
    const char* key;
};

// GoogleTest finds PrintTo through the argument's namespace and shows the row by its name; without
// it a failure would show the struct's raw bytes.
void PrintTo(const ClockCase& row, std::ostream* os) {
    *os << row.name;
}

class PresentKeyTest : public ::testing::TestWithParam<ClockCase> {};

TEST_P(PresentKeyTest, DropsMilliseconds) {
    const testing::ManualClock clock(GetParam().now);
    EXPECT_EQ(presentMomentKey(clock), GetParam().key);
}

// Three of the moments sit one millisecond before a turn of second, day or year. Rounding up would
// give a key for a second that has not come yet: 14:07:09.999 must stay 14:07:09.
INSTANTIATE_TEST_SUITE_P(
    Moments, PresentKeyTest,
    ::testing::Values(
        ClockCase{"JustBeforeTheNextSecond", at(2024, 3, 5, 14, 7, 9, 999), "20240305140709"},
        ClockCase{"LastMillisecondOfDay", at(2024, 3, 5, 23, 59, 59, 999), "20240305235959"},
        ClockCase{"LastMillisecondOfYear", at(2024, 12, 31, 23, 59, 59, 999), "20241231235959"},
        ClockCase{"OnTheSecond", at(2024, 3, 5, 14, 7, 10), "20240305140710"}),
    [](const auto& row) { return std::string(row.param.name); });

// Builds the expected key through the C library, apart from the code under test.
std::string keyOfTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char key[32];
    std::strftime(key, sizeof key, "%Y%m%d%H%M%S", &local);
    return key;
}

// Read from the clock that SystemClock reads: std::time may come from a
// coarser clock that turns to the next second a tick later.
std::time_t systemClockTime() {
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

TEST(PresentKey, FollowsTheSystemClockInLocalTime) {
    const std::string before = keyOfTime(systemClockTime());
    // The reading is bracketed instead of compared with one value, because the second may turn
    // between two calls. Comparing as text works because the keys have equal length.
    const std::string present = presentMomentKey(SystemClock{});
    const std::string after = keyOfTime(systemClockTime());
    EXPECT_LE(before, present);
    EXPECT_LE(present, after);
}

struct PickerCase {
    const char* name;
    DateTime date;
    DateTime time;
    const char* key;
};

void PrintTo(const PickerCase& row, std::ostream* os) {
    *os << row.name;
}

class PickerKeyTest : public ::testing::TestWithParam<PickerCase> {};

TEST_P(PickerKeyTest, TakesDateFromOneAndTimeFromTheOther) {
    EXPECT_EQ(pickerKey(GetParam().date, GetParam().time), GetParam().key);
}

// The unused half of either picker must be thrown away before the two are joined. Adding 22:45:12
// and 09:30:00 whole would run to 08:15:12 on 6 March; the expected key is 09:30:00 on 5 March.
INSTANTIATE_TEST_SUITE_P(
    Pickers, PickerKeyTest,
    ::testing::Values(PickerCase{"PlainDateAndTime", at(2024, 3, 5, 0, 0, 0),
                                 at(1899, 12, 30, 14, 7, 0), "20240305140700"},
                      PickerCase{"DateCarriesATimeThatIsIgnored", at(2024, 3, 5, 22, 45, 12),
                                 at(1899, 12, 30, 9, 30, 0), "20240305093000"},
                      PickerCase{"TimeCarriesADateThatIsIgnored", at(2024, 3, 5, 0, 0, 0),
                                 at(2031, 7, 1, 9, 30, 0), "20240305093000"},
                      PickerCase{"SecondsOfTheTimePickerAreKept", at(2024, 3, 5, 0, 0, 0),
                                 at(2024, 1, 1, 9, 30, 37), "20240305093037"},
                      PickerCase{"MillisecondsAreDropped", at(2024, 3, 5, 0, 0, 0),
                                 at(2024, 1, 1, 9, 30, 37, 999), "20240305093037"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(KeyOfLine, TakesTheFirst14Characters) {
    EXPECT_EQ(keyOfLine("20240305140709=text"), "20240305140709");
    EXPECT_EQ(keyOfLine("20240305140709"), "20240305140709");
    // The cut is by length alone: the equals sign does not end a key, and a line shorter than 14
    // characters comes back whole.
    EXPECT_EQ(keyOfLine("2024=x"), "2024=x");
    EXPECT_EQ(keyOfLine(""), "");
}

struct ParseCase {
    const char* name;
    const char* line;
    DateTime expected;
};

void PrintTo(const ParseCase& row, std::ostream* os) {
    *os << row.name;
}

class ParseKeyTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseKeyTest, Converts) {
    EXPECT_EQ(parseKey(GetParam().line, LocaleValues{}), GetParam().expected);
}

// Fields are cut by position, four characters for the year and two for the others, and then read
// as integers. So 2024 3 5 9 7+9 splits into 2024, 3, 5, 9, 7 and +9, with leading blanks and a
// plus sign allowed. A $ or x starts a hexadecimal number: $7E8 is 2024, x1 is 1 and $A is 10. The
// 13-character line leaves 5 alone as the second.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseKeyTest,
    ::testing::Values(ParseCase{"KeyAlone", "20240305140709", at(2024, 3, 5, 14, 7, 9)},
                      ParseCase{"WholeLine", "20240305140709=Call &#77;om",
                                at(2024, 3, 5, 14, 7, 9)},
                      ParseCase{"LeapDay", "20240229120000", at(2024, 2, 29, 12, 0, 0)},
                      ParseCase{"Year999", "09991231235959", at(999, 12, 31, 23, 59, 59)},
                      ParseCase{"BlanksAndSigns", "2024 3 5 9 7+9", at(2024, 3, 5, 9, 7, 9)},
                      ParseCase{"HexField", "20240305$A0000", at(2024, 3, 5, 10, 0, 0)},
                      ParseCase{"HexFields", "$7E8030512x1$9", at(2024, 3, 5, 12, 1, 9)},
                      ParseCase{"ThirteenCharactersGiveOneDigitSecond", "2024030512345",
                                at(2024, 3, 5, 12, 34, 5)}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(ParseKey, ReadsBackEveryKeyItMakes) {
    for (double day = -693593.0; day <= 2958465.0; day += 499.0) {
        // Keys are compared and not date-times, because the first makeKey has already dropped the
        // milliseconds. The added =x shows that text behind the key is ignored.
        const std::string key = makeKey(DateTime::fromDays(day + 0.61803));
        ASSERT_EQ(makeKey(parseKey(key + "=x", LocaleValues{})), key);
    }
}

struct ParseErrorCase {
    const char* name;
    std::string line;
    const char* message;
};

void PrintTo(const ParseErrorCase& row, std::ostream* os) {
    *os << row.name;
}

class ParseKeyErrorTest : public ::testing::TestWithParam<ParseErrorCase> {};

TEST_P(ParseKeyErrorTest, RaisesConvertError) {
    try {
        parseKey(GetParam().line, LocaleValues{});
        FAIL() << "no error for " << GetParam().line;
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Month 13 is an integer, so it passes conversion and fails as a date, with the numbers unpadded
// in the message. Fields keep their low 16 bits: -999 shows as 65536 - 999 = 64537, while -1 shows
// as a question mark. In the 12-character key the seconds take the two characters =h. A missing
// field is an empty text, so 202403051 reads hour 1 and then fails on the minute.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseKeyErrorTest,
    ::testing::Values(
        ParseErrorCase{"LettersInHour", "20240131ab0000=x", "'ab' is not a valid integer value"},
        ParseErrorCase{"Month13", "20241301120000",
                       "''2024/13/1 12:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"NoLeapDayIn2023", "20230229120000=x",
                       "''2023/2/29 12:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"TwelveCharacterKey", "202403051407=hello",
                       "'=h' is not a valid integer value"},
        ParseErrorCase{"MinusOneIsWrittenAsQuestionMark", "2024-105120000",
                       "''2024/?/5 12:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"MinusOneYear", "  -10305120000",
                       "''?/3/5 12:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"Low16BitsAreKept", "-9990305120000",
                       "''64537/3/5 12:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"Hour24", "20240305240000",
                       "''2024/3/5 24:0:0.0'' is not a valid date and time"},
        ParseErrorCase{"Second60", "20240305235960",
                       "''2024/3/5 23:59:60.0'' is not a valid date and time"},
        ParseErrorCase{"Year0", "00000305120000",
                       "''0/3/5 12:0:0.0'' is not a valid date and time"},
        // The fields convert in the order hour, minute, second, day, month,
        // year; the date is checked only after all of them.
        ParseErrorCase{"HourBeforeMinute", "20240305ab cd00", "'ab' is not a valid integer value"},
        ParseErrorCase{"SecondBeforeDay", "202403xx1200yy", "'yy' is not a valid integer value"},
        ParseErrorCase{"DayBeforeMonth", "2024zzxx120000", "'xx' is not a valid integer value"},
        ParseErrorCase{"MonthBeforeYear", "abcdzz05120000", "'zz' is not a valid integer value"},
        ParseErrorCase{"YearBeforeValidity", "abcd1305120000",
                       "'abcd' is not a valid integer value"},
        ParseErrorCase{"TrailingBlankInField", "202403051 0000",
                       "'1 ' is not a valid integer value"},
        ParseErrorCase{"ShortLineHasEmptyHour", "20240305", "'' is not a valid integer value"},
        ParseErrorCase{"EmptyLine", "", "'' is not a valid integer value"},
        ParseErrorCase{"PartialHourThenNothing", "202403051", "'' is not a valid integer value"}),
    [](const auto& row) { return std::string(row.param.name); });

// The due check formats the list date straight from the key's fields; that
// must be the text of the date-time that parseKey gives, over the whole range
// and every second of a day, for keys in digits and in other forms.
TEST(ParseKeyFields, GiveTheListDateOfTheParsedDateTime) {
    LocaleValues locale;
    // Both routes must take the separator from this locale; one that wrote a fixed colon would
    // fail.
    locale.timeSeparator = ".";
    std::vector<std::string> lines;
    for (double day = -693593.0; day <= 2958465.0; day += 97.0) {
        lines.push_back(makeKey(DateTime::fromDays(day + 0.37)) + "=x");
    }
    // Counted from the start of the day each time, so no rounding error builds up over the 86400
    // steps.
    for (int second = 0; second < 86400; ++second) {
        lines.push_back(makeKey(DateTime::fromDays(45356.0).addSeconds(second)));
    }
    lines.insert(lines.end(), {"2024 3 5 9 7+9", "$7E8030512x1$9", "2024030512345"});
    for (const std::string& line : lines) {
        std::string listDate = "<";
        appendListDate(listDate, parseKeyFields(line, locale), locale);
        ASSERT_EQ(listDate, "<" + formatListDate(parseKey(line, locale), locale)) << line;
    }
}

TEST(ParseKeyFields, RaisesWhatParseKeyRaises) {
    // The three lines fail in different places: an hour that is no number, a month out of range,
    // and an empty minute. parseKeyFields must therefore check the date too, not just convert.
    for (const char* line : {"20240131ab0000=x", "20241301120000", "2024030512"}) {
        try {
            parseKeyFields(line, LocaleValues{});
            ADD_FAILURE() << "no error for " << line;
        } catch (const EConvertError& fieldsError) {
            EXPECT_THROW(
                {
                    try {
                        parseKey(line, LocaleValues{});
                    } catch (const EConvertError& keyError) {
                        EXPECT_STREQ(keyError.what(), fieldsError.what());
                        // Thrown again so that EXPECT_THROW sees it; otherwise the check would
                        // report that nothing was thrown.
                        throw;
                    }
                },
                EConvertError);
        }
    }
}

TEST(ParseKey, WritesTheDateErrorWithTheLocaleSeparators) {
    LocaleValues locale;
    // Three different marks show which goes where: dashes in the date, dots in the time and a
    // comma before the milliseconds.
    locale.dateSeparator = "-";
    locale.timeSeparator = ".";
    locale.decimalSeparator = ",";
    try {
        parseKey("20241301120000", locale);
        FAIL() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), "''2024-13-1 12.0.0,0'' is not a valid date and time");
    }
}

}  // namespace
}  // namespace memvane

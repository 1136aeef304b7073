/*
 * Pins the exact text that formatDateTime gives for a date-time, and checks that formatListDate
 * writes the same. Rows of two tables run through parameterised tests: one puts each moment
 * through the key, list and caption formats, the other tries short format strings for the parsing
 * rules. Separate tests swap in locale values and push the output past 256 characters. The last
 * test takes formatDateTime as its reference, so a wrong text given by both functions would show
 * only in the tests before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

#include "store/DateFormat.h"

namespace memvane {
namespace {

// Goes through encodeDateTime, so the expected texts rest on encoding as well as formatting. The
// braces fill DateTimeFields by position, so the arguments must keep its field order.
DateTime at(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return encodeDateTime(DateTimeFields{y, mo, d, h, mi, s, ms});
}

struct WorkedExample {
    const char* name;
    DateTime value;
    const char* key;
    const char* list;
    const char* caption;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the row type. Without it a failure would print the raw bytes of the row.
void PrintTo(const WorkedExample& row, std::ostream* os) {
    *os << row.name;
}

class WorkedExampleTest : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExampleTest, FormatsAllThreeFormats) {
    const WorkedExample& row = GetParam();
    const LocaleValues english;
    EXPECT_EQ(formatDateTime(kKeyFormat, row.value, english), row.key);
    EXPECT_EQ(formatDateTime(kListDateFormat, row.value, english), row.list);
    EXPECT_EQ(formatDateTime(kCaptionDateFormat, row.value, english), row.caption);
}

// Hour 0 shows as 12 am, 12 as 12 pm and 13 as 1 pm. Milliseconds are dropped, not rounded:
// 23:59:59.999 stays 11:59:59 pm on the same day. The list pads the hour (02) while the caption
// pads neither hour nor day, yet year 999 gets four digits in all three formats. The row names
// become test names, so they must be unique and hold just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, WorkedExampleTest,
    ::testing::Values(WorkedExample{"Afternoon", at(2024, 3, 5, 14, 7, 9, 480), "20240305140709",
                                    "2024-03-05 02:07:09 pm", "Mar 5, 2024 2:07:09 pm"},
                      WorkedExample{"HalfPastMidnight", at(2024, 3, 5, 0, 30, 0), "20240305003000",
                                    "2024-03-05 12:30:00 am", "Mar 5, 2024 12:30:00 am"},
                      WorkedExample{"Noon", at(2024, 3, 5, 12, 0, 0), "20240305120000",
                                    "2024-03-05 12:00:00 pm", "Mar 5, 2024 12:00:00 pm"},
                      WorkedExample{"Morning", at(2024, 12, 31, 9, 5, 3), "20241231090503",
                                    "2024-12-31 09:05:03 am", "Dec 31, 2024 9:05:03 am"},
                      WorkedExample{"Midnight", at(2024, 3, 5, 0, 0, 0), "20240305000000",
                                    "2024-03-05 12:00:00 am", "Mar 5, 2024 12:00:00 am"},
                      WorkedExample{"LastSecondOfDay", at(2024, 3, 5, 23, 59, 59, 999),
                                    "20240305235959", "2024-03-05 11:59:59 pm",
                                    "Mar 5, 2024 11:59:59 pm"},
                      WorkedExample{"OneInTheAfternoon", at(2024, 3, 5, 13, 0, 0), "20240305130000",
                                    "2024-03-05 01:00:00 pm", "Mar 5, 2024 1:00:00 pm"},
                      WorkedExample{"Year999", at(999, 1, 2, 3, 4, 5), "09990102030405",
                                    "0999-01-02 03:04:05 am", "Jan 2, 0999 3:04:05 am"},
                      WorkedExample{"Epoch", DateTime(), "18991230000000", "1899-12-30 12:00:00 am",
                                    "Dec 30, 1899 12:00:00 am"},
                      WorkedExample{"LastMomentOfRange", at(9999, 12, 31, 23, 59, 59, 999),
                                    "99991231235959", "9999-12-31 11:59:59 pm",
                                    "Dec 31, 9999 11:59:59 pm"}),
    [](const auto& row) { return std::string(row.param.name); });

// The locale's text replaces the colons between hours, minutes and seconds, while the hyphens of
// the list date stay. The key has to remain the same 14 digits under any locale.
TEST(FormatDateTime, UsesTheLocaleTimeSeparatorButNotForTheKey) {
    LocaleValues locale;
    locale.timeSeparator = ".";
    const DateTime value = at(2024, 3, 5, 14, 7, 9, 480);
    EXPECT_EQ(formatDateTime(kListDateFormat, value, locale), "2024-03-05 02.07.09 pm");
    EXPECT_EQ(formatDateTime(kCaptionDateFormat, value, locale), "Mar 5, 2024 2.07.09 pm");
    EXPECT_EQ(formatDateTime(kKeyFormat, value, locale), "20240305140709");
}

TEST(FormatDateTime, UsesTheLocaleMonthNamesAndLongSeparators) {
    LocaleValues locale;
    // Month names count from 0, so index 2 is March. The two escaped bytes are one UTF-8 letter.
    locale.shortMonthNames[2] = "M\xC3\xA4r";
    // The h in this separator must come out as plain text and not be read again as an hour token.
    locale.timeSeparator = " h ";
    EXPECT_EQ(formatDateTime(kCaptionDateFormat, at(2024, 3, 5, 14, 7, 9), locale),
              "M\xC3\xA4r 5, 2024 2 h 07 h 09 pm");
}

struct TokenCase {
    const char* name;
    const char* format;
    DateTime value;
    const char* expected;
};

void PrintTo(const TokenCase& row, std::ostream* os) {
    *os << row.name;
}

class TokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(TokenTest, Formats) {
    EXPECT_EQ(formatDateTime(GetParam().format, GetParam().value, LocaleValues{}),
              GetParam().expected);
}

// The two values differ in the hour alone, 14 against 9, so a pair of rows can show both halves of
// a designator.
const DateTime kAfternoon = at(2024, 3, 5, 14, 7, 9);
const DateTime kMorning = at(2024, 3, 5, 9, 7, 9);

// An hour uses the 12-hour clock when a designator follows it before the next hour token, so "h hh
// am/pm" gives 14 and then 02. An a on the way that begins no designator ends the search: "h at
// am/pm" gives 14. In "h am/p" the a is copied and the m is then read as the month, hence a3/p.
// Minutes are n, and the designator keeps the case written in the format.
INSTANTIATE_TEST_SUITE_P(
    Tokens, TokenTest,
    ::testing::Values(
        TokenCase{"UpperCaseAmPmPm", "h AM/PM", kAfternoon, "2 PM"},
        TokenCase{"UpperCaseAmPmAm", "h AM/PM", kMorning, "9 AM"},
        TokenCase{"MixedCasePm", "h aM/Pm", kAfternoon, "2 Pm"},
        TokenCase{"MixedCaseAm", "h aM/Pm", kMorning, "9 aM"},
        TokenCase{"NoAmPmMeans24Hours", "hh:nn", kAfternoon, "14:07"},
        TokenCase{"AmPmBeforeHourDoesNotCount", "am/pm hh", kAfternoon, "pm 14"},
        TokenCase{"LaterHourTokenStopsTheLookAhead", "h hh am/pm", kAfternoon, "14 02 pm"},
        TokenCase{"FirstAMustBeginAmPm", "h at am/pm", kAfternoon, "14 at pm"},
        TokenCase{"UpperCaseHourToken", "HH:NN AM/PM", kAfternoon, "02:07 PM"},
        TokenCase{"TwoDigitYear", "yy", kAfternoon, "24"},
        TokenCase{"ShortRunsAndLongRuns", "y-m-mmmm-d-ddd-h-n-s-sss", kMorning,
                  "24-3-Mar-5-05-9-7-9-09"},
        TokenCase{"UppercaseFieldLetters", "YYYY-MM-DD", kMorning, "2024-03-05"},
        TokenCase{"OtherLettersAndSignsAreCopied", "[q/w z%t]", kMorning, "[q/w z%t]"},
        TokenCase{"LoneAIsCopied", "a", kMorning, "a"},
        TokenCase{"IncompleteAmPmIsNoDesignator", "h am/p", kAfternoon, "14 a3/p"},
        TokenCase{"EmptyFormat", "", kMorning, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(FormatDateTime, CutsTheOutputAt256Characters) {
    const DateTime value = at(2024, 3, 5, 14, 7, 9);
    EXPECT_EQ(formatDateTime(std::string(300, 'x'), value, LocaleValues{}), std::string(256, 'x'));

    std::string years;
    for (int i = 0; i < 70; ++i) {
        years += "yyyy-";
    }
    std::string expected;
    for (int i = 0; i < 70; ++i) {
        expected += "2024-";
    }
    // Seventy rounds make 350 characters. The limit of 256 is 51 rounds of five and one character
    // more, so the text ends in the first digit of a year: a field is cut inside, not left out
    // whole.
    expected.resize(256);
    EXPECT_EQ(formatDateTime(years, value, LocaleValues{}), expected);

    // A separator that runs over the limit is cut inside.
    LocaleValues locale;
    locale.timeSeparator = "::";
    EXPECT_EQ(formatDateTime(std::string(200, ':'), value, locale), std::string(256, ':'));

    // Text of exactly 256 characters passes whole, and one of 255 is not padded.
    EXPECT_EQ(formatDateTime(std::string(256, 'x'), value, LocaleValues{}).size(), 256u);
    EXPECT_EQ(formatDateTime(std::string(255, 'x'), value, LocaleValues{}).size(), 255u);
}

// The due check's list dates come from formatListDate: the same text as the
// general formatter, for any date-time (fractions and both ends of the range
// included) and any time separator, down to the cut at 256 characters.
TEST(FormatListDate, WritesWhatTheGeneralFormatterWrites) {
    const LocaleValues plain;
    LocaleValues dotValues;
    dotValues.timeSeparator = ".";
    const LocaleValues& dot = dotValues;
    LocaleValues longValues;
    // Two of these separators alone exceed the limit. The minutes end at character 145, so 111
    // characters of the second separator still fit, and the seconds and am/pm are lost.
    longValues.timeSeparator = std::string(130, ':');
    const LocaleValues& longSeparator = longValues;
    // The longest separator written in one piece, and one more.
    LocaleValues eightValues;
    eightValues.timeSeparator = "h 8 .:/-";
    const LocaleValues& eight = eightValues;
    LocaleValues nineValues;
    nineValues.timeSeparator = "h 9 .:/-x";
    const LocaleValues& nine = nineValues;
    // The fixed seed repeats the same values on each run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937_64 random(7);
    // Reaches past both ends of the range, -693593 and 2958465, so that clamped values are
    // compared too.
    std::uniform_real_distribution<double> anyValue(-700000.0, 3000000.0);
    // The range holds 3652059 days. The upper bound is inclusive and gives the first moment after
    // the range. LL keeps the product, about 3.2e11, from overflowing an int.
    std::uniform_int_distribution<std::int64_t> anySecond(0, 86400LL * 3652059);
    for (const LocaleValues* locale : {&plain, &dot, &longSeparator, &eight, &nine}) {
        // Besides the epoch and both ends, these take in noon (45356.5), about half a second
        // before midnight (45356.999994) and 18:00 on a day before the epoch (-1.25).
        for (const double days :
             {0.0, -693593.0, 2958465.99999999, 45356.0, 45356.5, 45356.999994, -1.25}) {
            const DateTime value = DateTime::fromDays(days);
            ASSERT_EQ(formatListDate(value, *locale),
                      formatDateTime(kListDateFormat, value, *locale))
                << days;
        }
        for (int i = 0; i < 20000; ++i) {
            // Even rounds take any fraction of a day. Odd rounds take a whole second, whose
            // fraction a double mostly cannot hold exactly, so the value may lie a hair below the
            // second it stands for.
            const double days = i % 2 == 0
                                    ? anyValue(random)
                                    : -693593.0 + static_cast<double>(anySecond(random)) / 86400.0;
            const DateTime value = DateTime::fromDays(days);
            ASSERT_EQ(formatListDate(value, *locale),
                      formatDateTime(kListDateFormat, value, *locale))
                << days;
        }
    }
}

}  // namespace
}  // namespace memvane

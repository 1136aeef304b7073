/*
 * Checks how the date, time and number settings are taken from the C library's locale. Two tables
 * pass strftime-style formats straight to the functions that extract a separator, so they do not
 * depend on installed locales. The remaining tests switch the process locale through ScopedLocale,
 * call readSystemLocaleValues and compare the result, first for the C locales and then for some
 * national ones.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>

#include "store/LocaleValues.h"

namespace memvane {
namespace {

// Shared by the time and the date table; an empty separator means that the format yields none.
struct SeparatorCase {
    const char* name;
    const char* format;
    const char* separator;
};

void PrintTo(const SeparatorCase& row, std::ostream* os) {
    *os << row.name;
}

class TimeSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(TimeSeparatorTest, ComesFromTheTimeFormat) {
    EXPECT_EQ(timeSeparatorOfFormat(GetParam().format), GetParam().separator);
}

// The separator is the text between the hour and the minute field: in "%p %I.%M" it is the dot,
// not the blank after the designator. "%T" stands for "%H:%M:%S" and so gives a colon. Letters,
// non-ASCII words, a literal percent sign and an overlong run such as five colons give an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Formats, TimeSeparatorTest,
    ::testing::Values(
        SeparatorCase{"Colon", "%H:%M:%S", ":"}, SeparatorCase{"Dot", "%H.%M.%S", "."},
        SeparatorCase{"ShortForm", "%T", ":"}, SeparatorCase{"HourAndMinuteForm", "%R", ":"},
        SeparatorCase{"TwelveHour", "%I:%M:%S %p", ":"},
        SeparatorCase{"HourWithoutPadding", "%l:%M:%S %p", ":"},
        SeparatorCase{"DesignatorFirst", "%p %I.%M", "."},
        SeparatorCase{"Modifiers", "%OH:%OM", ":"}, SeparatorCase{"Flags", "%-H.%M", "."},
        SeparatorCase{"BlankSeparator", "%H %M", " "},
        SeparatorCase{"LettersAreNoSeparator", "%Hh%M", ""},
        SeparatorCase{"WordsAreNoSeparator", "%H\xE6\x99\x82%M\xE5\x88\x86", ""},
        SeparatorCase{"NothingBetween", "%H%M", ""}, SeparatorCase{"NothingAfterHour", "%H", ""},
        SeparatorCase{"TextWithoutMinute", "%H:", ""}, SeparatorCase{"TooLong", "%H:::::%M", ""},
        SeparatorCase{"LiteralPercent", "%H%%%M", ""}, SeparatorCase{"PlainText", "time", ""},
        SeparatorCase{"Empty", "", ""}, SeparatorCase{"DanglingPercent", "%H:%", ""}),
    [](const auto& row) { return std::string(row.param.name); });

class DateSeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(DateSeparatorTest, ComesFromTheDateFormat) {
    EXPECT_EQ(dateSeparatorOfFormat(GetParam().format), GetParam().separator);
}

// A separator may have more than one character: "%Y. %m. %d." gives ". ", and the dot after the
// last field plays no part. "%D" stands for "%m/%d/%y" and "%F" for "%Y-%m-%d".
INSTANTIATE_TEST_SUITE_P(
    Formats, DateSeparatorTest,
    ::testing::Values(SeparatorCase{"Slash", "%m/%d/%y", "/"},
                      SeparatorCase{"Dot", "%d.%m.%Y", "."}, SeparatorCase{"Dash", "%Y-%m-%d", "-"},
                      SeparatorCase{"ShortUsForm", "%D", "/"}, SeparatorCase{"IsoForm", "%F", "-"},
                      SeparatorCase{"DotAndBlank", "%Y. %m. %d.", ". "},
                      SeparatorCase{"SpacePaddedDay", "%e/%m/%Y", "/"},
                      SeparatorCase{"WordsAreNoSeparator", "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d", ""},
                      SeparatorCase{"SingleField", "%d", ""}, SeparatorCase{"Empty", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Sets the process's locale for one test and puts the previous one back.
class ScopedLocale final {
public:
    // A null name only queries the locale. The answer is copied into a string because a later
    // setlocale call may overwrite the buffer it points to.
    explicit ScopedLocale(const char* name) : previous_(std::setlocale(LC_ALL, nullptr)) {
        // setlocale returns null for a locale it cannot set and leaves the current one in force;
        // active() reports this.
        active_ = std::setlocale(LC_ALL, name) != nullptr;
    }
    // Runs on early exits as well, such as a failed ASSERT or a skip, so the next test starts from
    // the previous locale.
    ~ScopedLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    // A copy would put the locale back a second time, at the end of its own life.
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;
    bool active() const { return active_; }

private:
    std::string previous_;
    bool active_ = false;
};

TEST(ReadSystemLocaleValues, CLocaleGivesTheEnglishValues) {
    for (const char* name : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        const ScopedLocale locale(name);
        ASSERT_TRUE(locale.active());
        // A default-constructed LocaleValues holds the English values, which the C locales must
        // reproduce.
        EXPECT_EQ(readSystemLocaleValues(), LocaleValues{});
    }
}

struct SystemLocaleCase {
    const char* name;
    const char* locale;
    const char* march;
    const char* timeSeparator;
    const char* dateSeparator;
    const char* decimalSeparator;
};

void PrintTo(const SystemLocaleCase& row, std::ostream* os) {
    *os << row.name;
}

class SystemLocaleTest : public ::testing::TestWithParam<SystemLocaleCase> {};

TEST_P(SystemLocaleTest, ReadsTheLocale) {
    const SystemLocaleCase& row = GetParam();
    const ScopedLocale locale(row.locale);
    // Which locales exist depends on the machine, so a missing one skips the row instead of
    // failing it.
    if (!locale.active()) {
        GTEST_SKIP()
            << "locale " << row.locale
            << " is not installed here; to run this test, generate it with localedef, e.g. "
               "into a folder that LOCPATH names";
    }
    const LocaleValues values = readSystemLocaleValues();
    // Months count from zero, so index 2 is March.
    EXPECT_EQ(values.shortMonthNames[2], row.march);
    EXPECT_EQ(values.timeSeparator, row.timeSeparator);
    EXPECT_EQ(values.dateSeparator, row.dateSeparator);
    EXPECT_EQ(values.decimalSeparator, row.decimalSeparator);
}

// The German month is written as UTF-8 bytes, matching the encoding named in the locale.
INSTANTIATE_TEST_SUITE_P(
    Locales, SystemLocaleTest,
    ::testing::Values(SystemLocaleCase{"German", "de_DE.UTF-8", "M\xC3\xA4r", ":", ".", ","},
                      SystemLocaleCase{"Finnish", "fi_FI.UTF-8", "maalis", ".", ".", ","},
                      SystemLocaleCase{"AmericanEnglish", "en_US.UTF-8", "Mar", ":", "/", "."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

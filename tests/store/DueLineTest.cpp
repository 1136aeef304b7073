#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "store/DueLine.h"
#include "store/IniSection.h"

namespace memvane {
namespace {

struct IsDueCase {
    const char* name;
    std::string presentKey;
    std::string line;
    bool due;
};

class IsDueTest : public ::testing::TestWithParam<IsDueCase> {};

TEST_P(IsDueTest, ComparesThePresentKeyWithTheWholeLine) {
    const IsDueCase& c = GetParam();
    EXPECT_EQ(isDue(c.presentKey, c.line), c.due);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IsDueTest,
    ::testing::Values(
        // During its own second a reminder is not due; from the next one it is.
        IsDueCase{"SameSecond", "20240305120000", "20240305120000=Lunch", false},
        IsDueCase{"NextSecond", "20240305120001", "20240305120000=Lunch", true},
        IsDueCase{"EarlierSecond", "20240305115959", "20240305120000=Lunch", false},
        IsDueCase{"EmptyText", "20240305120001", "20240305120000=", true},
        IsDueCase{"LaterYear", "20250101000000", "20241231235959=x", true},
        // Hand-edited keys: the whole line decides.
        IsDueCase{"ShortKeyEqualPrefix", "202403051200", "202403051200=x", false},
        IsDueCase{"ShortKeyPastEquals", "202403051200==", "202403051200=x", false},
        // "=" sorts after every digit: a 12-digit key for 12:00 is due only
        // from 12:01:00 on.
        IsDueCase{"ShortKeyLastSecondOfItsMinute", "20240305120059", "202403051200=x", false},
        IsDueCase{"ShortKeyNextMinute", "20240305120100", "202403051200=x", true},
        IsDueCase{"LineIsPrefixOfKey", "20240305120000", "2024030512", true},
        IsDueCase{"EqualTexts", "20240305120000", "20240305120000", true},
        // Bytes compare unsigned: 0xE9 is above every ASCII byte.
        IsDueCase{"HighByteInKey", "2024030512000\xE9", "20240305120000=x", true},
        IsDueCase{"HighByteInLine", "20240305120000", "2024030512000\xE9=x", false}),
    [](const ::testing::TestParamInfo<IsDueCase>& row) { return std::string(row.param.name); });

struct FirstDueCase {
    const char* name;
    std::vector<std::string> lines;
    std::string requestedKey;
    std::optional<std::size_t> shown;
};

class FirstDueLineTest : public ::testing::TestWithParam<FirstDueCase> {};

TEST_P(FirstDueLineTest, FindsTheLineThatTheWindowShows) {
    const FirstDueCase& c = GetParam();
    EXPECT_EQ(firstDueLine(IniSection(c.lines), "20240305100000", c.requestedKey), c.shown);
}

// Due at "20240305100000": the lines dated 08:00 and 09:00 (file order is not
// date order).
const std::vector<std::string> kMixed = {"20240305150000=Later", "20240305090000=Nine",
                                         "20240305110000=Eleven", "20240305080000=Eight"};

INSTANTIATE_TEST_SUITE_P(
    Cases, FirstDueLineTest,
    ::testing::Values(
        FirstDueCase{"NoLines", {}, "", std::nullopt},
        FirstDueCase{
            "NothingDue", {"20240305150000=Later", "20240305100000=Now"}, "", std::nullopt},
        FirstDueCase{"FirstInFileOrderNotEarliest", kMixed, "", 1},
        FirstDueCase{"RequestedDueLine", kMixed, "20240305080000", 3},
        FirstDueCase{"RequestedLineNotDue", kMixed, "20240305110000", 1},
        FirstDueCase{"RequestedKeyMissing", kMixed, "20240305070000", 1},
        FirstDueCase{
            "RequestedButNothingDue", {"20240305150000=Later"}, "20240305150000", std::nullopt},
        // The first of repeated keys; a hand-edited key matches by its first
        // 14 characters.
        FirstDueCase{"RequestedRepeatedKey",
                     {"20240305080000=A", "20240305090000=B", "20240305090000=C"},
                     "20240305090000",
                     1},
        FirstDueCase{"RequestedLongerKey",
                     {"20240305080000=A", "20240305090000x=Hand-edited"},
                     "20240305090000",
                     1}),
    [](const ::testing::TestParamInfo<FirstDueCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

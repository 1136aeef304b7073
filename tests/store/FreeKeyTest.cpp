/*
 * Checks how firstFreeKey settles on a second when some keys of a minute are occupied. A table row
 * gives the wanted key, the occupied keys and the expected result; the test wraps the occupied set
 * in a lookup callback and passes it on, so no file is involved. The rows go from a free wanted
 * key through the later seconds and the wrap within the minute to a minute with nothing left.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "store/FreeKey.h"

namespace memvane {
namespace {

struct FreeKeyRow {
    const char* name;
    const char* key;
    std::set<std::string> taken;
    // nullopt stands for a minute whose 60 seconds are all taken.
    std::optional<std::string> expected;
};

class FreeKeyTest : public ::testing::TestWithParam<FreeKeyRow> {};

TEST_P(FreeKeyTest, NeverOverwritesAndStaysInTheChosenMinute) {
    const FreeKeyRow& row = GetParam();
    const auto isTaken = [&](std::string_view key) {
        // The set looks up by std::string, so the view has to be copied into one first.
        return row.taken.count(std::string(key)) > 0;
    };
    EXPECT_EQ(firstFreeKey(row.key, isTaken), row.expected);
}

// Fills 14:07 except for freeSecond; a value outside 0 to 59, such as -1, leaves no second free.
std::set<std::string> wholeMinuteBut(int freeSecond) {
    std::set<std::string> taken;
    for (int second = 0; second < 60; ++second) {
        if (second != freeSecond) {
            // to_string(7) gives one digit, so the added zero keeps the key at 14 characters:
            // 20240305140707.
            taken.insert("202403051407" + std::string(second < 10 ? "0" : "") +
                         std::to_string(second));
        }
    }
    return taken;
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FreeKeyTest,
    ::testing::Values(
        FreeKeyRow{"FreeKeyItself", "20240305140709", {"20240305140710"}, "20240305140709"},
        FreeKeyRow{"NextSecond", "20240305140709", {"20240305140709"}, "20240305140710"},
        FreeKeyRow{"SkipsTakenSeconds",
                   "20240305140709",
                   {"20240305140709", "20240305140710", "20240305140711"},
                   "20240305140712"},
        FreeKeyRow{"UpToSecond59", "20240305140758", {"20240305140758"}, "20240305140759"},
        // Never into the next minute: the seconds before the chosen one are
        // used once the rest of the minute is full.
        FreeKeyRow{"WrapsWithinTheMinute",
                   "20240305140758",
                   {"20240305140758", "20240305140759"},
                   "20240305140700"},
        FreeKeyRow{"LastFreeSecondBeforeTheChosenOne", "20240305140730", wholeMinuteBut(29),
                   "20240305140729"},
        FreeKeyRow{"MidnightOfTheLastDay", "99991231235959", {"99991231235959"}, "99991231235900"},
        FreeKeyRow{"WholeMinuteTaken", "20240305140709", wholeMinuteBut(-1), std::nullopt}),
    [](const ::testing::TestParamInfo<FreeKeyRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

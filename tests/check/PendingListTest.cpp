/*
 * Adds lines with their keys to a PendingList and checks what takeLines gives back: the lines in
 * the collator's order, each key at the same index as its line, and only the first of lines that
 * compare equal. Fixed cases show the ordering, the duplicates and the reuse of an emptied list. A
 * parameterized test then feeds random lines both to a list and to a slow model built on
 * compareWithIcu, and expects the same lines and keys from both. Random keys are the line numbers,
 * so a wrongly kept duplicate shows up even where its text is the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "check/PendingLineCollator.h"
#include "check/PendingList.h"

namespace memvane {
namespace {

using Lines = std::vector<std::string>;

class PendingListTest : public ::testing::Test {
protected:
    // A fixed locale, because an empty name would take ICU's default one and the expected orders
    // could change with the environment.
    PendingLineCollator collator_{"en_US"};
};

TEST_F(PendingListTest, PutsTheLinesInOrderEachWithItsKey) {
    PendingList list(collator_);
    const std::pair<const char*, const char*> added[] = {
        {"2024-03-06 09:00:00 am=Dentist", "dentist"}, {"2024-03-05 12:05:00 am=Late", "late"},
        {"2024-03-05 01:30:00 am=Night", "night"},     {"2024-03-05 01:15:00 pm=Call", "call"},
        {"2024-03-05 01:15:00 pm=bake", "bake"},       {"2024-03-05 01:15:00 pm=Zoo", "zoo"},
    };
    for (const auto& [line, key] : added) {
        list.add(line, key);
    }
    const PendingLines taken = list.takeLines();
    // Dates are ordered as text, not as times: 01:15 pm comes before 01:30 am because the minutes
    // differ before am or pm is reached, and 12:05 am follows both because its hour starts with 1.
    // Within one date case is ignored, so bake precedes Call, where a byte order would put the
    // capitals first.
    EXPECT_EQ(taken.lines,
              (Lines{"2024-03-05 01:15:00 pm=bake", "2024-03-05 01:15:00 pm=Call",
                     "2024-03-05 01:15:00 pm=Zoo", "2024-03-05 01:30:00 am=Night",
                     "2024-03-05 12:05:00 am=Late", "2024-03-06 09:00:00 am=Dentist"}));
    // Keys move with their lines: bake was added fifth and comes out first.
    EXPECT_EQ(taken.keys, (Lines{"bake", "call", "zoo", "night", "late", "dentist"}));
}

TEST_F(PendingListTest, KeepsTheFirstOfEqualLines) {
    PendingList list(collator_);
    list.add("2024-03-05 12:00:00 pm=Call ANN", "first");
    list.add("2024-03-05 11:00:00 am=Before", "second");
    // Equal to the first line but for case, so it is dropped together with its key, although its
    // text is different.
    list.add("2024-03-05 12:00:00 PM=call ann", "third");
    list.add("2024-03-05 12:00:00 pm=Call ANN", "fourth");
    list.add("2024-03-05 12:00:00 pm=Call Anna", "fifth");
    // Counts the calls to add, including the two lines dropped as equal; only three lines come
    // out.
    EXPECT_EQ(list.added(), 5u);
    const PendingLines taken = list.takeLines();
    EXPECT_EQ(taken.lines,
              (Lines{"2024-03-05 11:00:00 am=Before", "2024-03-05 12:00:00 pm=Call ANN",
                     "2024-03-05 12:00:00 pm=Call Anna"}));
    EXPECT_EQ(taken.keys, (Lines{"second", "first", "fifth"}));
}

TEST_F(PendingListTest, TakeLinesEmptiesTheList) {
    PendingList list(collator_);
    list.add("b", "kb");
    list.add("A", "kA");
    EXPECT_EQ(list.takeLines().keys, (Lines{"kA", "kb"}));
    EXPECT_EQ(list.added(), 0u);
    const PendingLines none = list.takeLines();
    EXPECT_TRUE(none.lines.empty());
    EXPECT_TRUE(none.keys.empty());
    // A fresh start: neither the dates nor the keys of the earlier lines
    // play a part.
    list.add("2024-03-05 01:00:00 pm=x", "kpm");
    // Added second but sorted first, since the two texts are the same up to the a and the p.
    list.add("2024-03-05 01:00:00 am=x", "kam");
    const PendingLines taken = list.takeLines();
    EXPECT_EQ(taken.lines, (Lines{"2024-03-05 01:00:00 am=x", "2024-03-05 01:00:00 pm=x"}));
    EXPECT_EQ(taken.keys, (Lines{"kam", "kpm"}));
}

// Line generators for the comparison with the plain model below.
using Generator = std::function<std::string(std::mt19937&)>;

// Joins 0 to maxLength random bytes of the alphabet, which must not be empty, or size() - 1 would
// wrap around. It picks bytes, not characters, so a multi-byte UTF-8 character in the alphabet
// would be torn apart.
std::string randomText(std::mt19937& random, const std::string& alphabet, std::size_t maxLength) {
    std::uniform_int_distribution<std::size_t> length(0, maxLength);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) {
        text += alphabet[pick(random)];
    }
    return text;
}

// Pending lines with few distinct dates, so that many share one, and texts
// that often differ only in case or accents (Windows-1252 and UTF-8).
std::string datedLine(std::mt19937& random) {
    static const char* const kDates[] = {
        "2024-03-05 01:15:00 pm", "2024-03-05 01:15:00 am", "2024-03-05 12:05:00 am",
        "2024-03-05 01:30:00 am", "2024-03-06 01:15:00 pm", "2023-12-31 11:59:59 pm",
        "2024-03-05 10:15:00 pm", "0001-01-01 12:00:00 am", "9999-12-31 11:59:59 pm",
    };
    // Both ends of the distribution are included, hence the - 1.
    std::uniform_int_distribution<std::size_t> date(0, std::size(kDates) - 1);
    return std::string(kDates[date(random)]) + "=" + randomText(random, "aAeE \xE9\xC9-=\r\n1", 3) +
           (random() % 4 == 0 ? "\xC3\xA9" : "");
}

struct ModelCase {
    const char* name;
    Generator generate;
    // A line of another shape added after this many lines; 0 for none.
    std::size_t oddLineAt;
};

class PendingListModelTest : public ::testing::TestWithParam<ModelCase> {
protected:
    PendingLineCollator collator_{"en_US"};
};

// Against a plain model: each line inserted where plain ICU puts it, unless
// ICU finds it equal to one already there. Taken together: a stable sort by
// ICU after dropping every line equal to an earlier one. Each line's key is
// the number of the line as added, so the keys show which of equal lines
// was kept.
TEST_P(PendingListModelTest, MatchesInsertionByPlainIcu) {
    // A fixed seed, so that a failure can be repeated.
    std::mt19937 random(20240305);
    Lines added;
    for (std::size_t i = 0; i < 400; ++i) {
        // The odd line goes in before the generated one of that round, so with 150 it has index
        // 150 and the list gets 401 lines.
        if (GetParam().oddLineAt != 0 && i == GetParam().oddLineAt) {
            added.push_back("2024-3-5 1:15=odd");
        }
        added.push_back(GetParam().generate(random));
    }
    const auto icu = [&](const std::string& a, const std::string& b) {
        return collator_.compareWithIcu(PendingLineCollator::toUtf8(a),
                                        PendingLineCollator::toUtf8(b));
    };
    std::vector<std::size_t> expected;
    PendingList list(collator_);
    for (std::size_t i = 0; i < added.size(); ++i) {
        list.add(added[i], std::to_string(i));
        // Comparing with the kept lines is enough: a line equal to a dropped one is also equal to
        // the line that displaced it.
        if (std::none_of(expected.begin(), expected.end(),
                         [&](std::size_t e) { return icu(added[e], added[i]) == 0; })) {
            expected.push_back(i);
        }
    }
    // Sorts the indexes, not the lines, so that each still leads to both its line and its key.
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t a, std::size_t b) { return icu(added[a], added[b]) < 0; });
    // Without duplicates the rule about the first of equal lines would go untested.
    ASSERT_LT(expected.size(), added.size()) << "the lines should hold equal ones";
    Lines expectedLines;
    Lines expectedKeys;
    for (const std::size_t i : expected) {
        expectedLines.push_back(added[i]);
        expectedKeys.push_back(std::to_string(i));
    }
    const PendingLines taken = list.takeLines();
    EXPECT_EQ(taken.lines, expectedLines);
    EXPECT_EQ(taken.keys, expectedKeys);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, PendingListModelTest,
    ::testing::Values(ModelCase{"ShortTexts",
                                [](std::mt19937& random) {
                                    return randomText(random, "aAbB eE=-'09\xE9\xC9", 4);
                                },
                                0},
                      ModelCase{"DatedLines", datedLine, 0},
                      ModelCase{"DatedLinesAndOneOfAnotherShape", datedLine, 150},
                      ModelCase{"DatesOfManyDigits",
                                [](std::mt19937& random) {
                                    // With a leading 1 or 2 the digits exceed a 64-bit integer, so
                                    // reading them as a number would fail where comparing text
                                    // does not. There are 7 beginnings, 7 endings and 3 texts
                                    // apart from case, so at most 147 different lines among 400.
                                    return randomText(random, "12", 2) + "000000000000000000000" +
                                           randomText(random, "12", 2) + "=" +
                                           randomText(random, "aA", 2);
                                },
                                0}),
    [](const ::testing::TestParamInfo<ModelCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

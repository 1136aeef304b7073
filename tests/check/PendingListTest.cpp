#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "check/PendingLineCollator.h"
#include "check/PendingList.h"

namespace memvane {
namespace {

using Lines = std::vector<std::string>;

class PendingListTest : public ::testing::Test {
protected:
    PendingLineCollator collator_{"en_US"};
};

TEST_F(PendingListTest, PutsTheLinesInOrder) {
    PendingList list(collator_);
    for (const char* line : {"2024-03-06 09:00:00 am=Dentist", "2024-03-05 12:05:00 am=Late",
                             "2024-03-05 01:30:00 am=Night", "2024-03-05 01:15:00 pm=Call",
                             "2024-03-05 01:15:00 pm=bake", "2024-03-05 01:15:00 pm=Zoo"}) {
        list.add(line);
    }
    EXPECT_EQ(list.takeLines(),
              (Lines{"2024-03-05 01:15:00 pm=bake", "2024-03-05 01:15:00 pm=Call",
                     "2024-03-05 01:15:00 pm=Zoo", "2024-03-05 01:30:00 am=Night",
                     "2024-03-05 12:05:00 am=Late", "2024-03-06 09:00:00 am=Dentist"}));
}

TEST_F(PendingListTest, KeepsTheFirstOfEqualLines) {
    PendingList list(collator_);
    list.add("2024-03-05 12:00:00 pm=Call ANN");
    list.add("2024-03-05 11:00:00 am=Before");
    list.add("2024-03-05 12:00:00 PM=call ann");
    list.add("2024-03-05 12:00:00 pm=Call ANN");
    list.add("2024-03-05 12:00:00 pm=Call Anna");
    EXPECT_EQ(list.added(), 5u);
    EXPECT_EQ(list.takeLines(),
              (Lines{"2024-03-05 11:00:00 am=Before", "2024-03-05 12:00:00 pm=Call ANN",
                     "2024-03-05 12:00:00 pm=Call Anna"}));
}

TEST_F(PendingListTest, TakeLinesEmptiesTheList) {
    PendingList list(collator_);
    list.add("b");
    list.add("A");
    EXPECT_EQ(list.takeLines(), (Lines{"A", "b"}));
    EXPECT_EQ(list.added(), 0u);
    EXPECT_TRUE(list.takeLines().empty());
    // A fresh start: the dates of the earlier lines play no part.
    list.add("2024-03-05 01:00:00 pm=x");
    list.add("2024-03-05 01:00:00 am=x");
    EXPECT_EQ(list.takeLines(), (Lines{"2024-03-05 01:00:00 am=x", "2024-03-05 01:00:00 pm=x"}));
}

// Line generators for the comparison with the plain model below.
using Generator = std::function<std::string(std::mt19937&)>;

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
// ICU after dropping every line equal to an earlier one.
TEST_P(PendingListModelTest, MatchesInsertionByPlainIcu) {
    std::mt19937 random(20240305);
    Lines added;
    for (std::size_t i = 0; i < 400; ++i) {
        if (GetParam().oddLineAt != 0 && i == GetParam().oddLineAt) {
            added.push_back("2024-3-5 1:15=odd");
        }
        added.push_back(GetParam().generate(random));
    }
    const auto icu = [&](const std::string& a, const std::string& b) {
        return collator_.compareWithIcu(PendingLineCollator::toUtf8(a),
                                        PendingLineCollator::toUtf8(b));
    };
    Lines expected;
    PendingList list(collator_);
    for (const std::string& line : added) {
        list.add(line);
        if (std::none_of(expected.begin(), expected.end(),
                         [&](const std::string& e) { return icu(e, line) == 0; })) {
            expected.push_back(line);
        }
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const std::string& a, const std::string& b) { return icu(a, b) < 0; });
    ASSERT_LT(expected.size(), added.size()) << "the lines should hold equal ones";
    EXPECT_EQ(list.takeLines(), expected);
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
                                    return randomText(random, "12", 2) + "000000000000000000000" +
                                           randomText(random, "12", 2) + "=" +
                                           randomText(random, "aA", 2);
                                },
                                0}),
    [](const ::testing::TestParamInfo<ModelCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

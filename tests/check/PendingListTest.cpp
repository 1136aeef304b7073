#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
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

TEST_F(PendingListTest, KeepsItselfSortedAsLinesAreAdded) {
    PendingList list(collator_);
    for (const char* line : {"2024-03-06 09:00:00 am=Dentist", "2024-03-05 12:05:00 am=Late",
                             "2024-03-05 01:30:00 am=Night", "2024-03-05 01:15:00 pm=Call",
                             "2024-03-05 01:15:00 pm=bake", "2024-03-05 01:15:00 pm=Zoo"}) {
        EXPECT_TRUE(list.Add(line)) << line;
    }
    EXPECT_EQ(list.Lines(),
              (Lines{"2024-03-05 01:15:00 pm=bake", "2024-03-05 01:15:00 pm=Call",
                     "2024-03-05 01:15:00 pm=Zoo", "2024-03-05 01:30:00 am=Night",
                     "2024-03-05 12:05:00 am=Late", "2024-03-06 09:00:00 am=Dentist"}));
}

TEST_F(PendingListTest, AnEqualLineIsNotAddedAndTheEarlierStays) {
    PendingList list(collator_);
    EXPECT_TRUE(list.Add("2024-03-05 12:00:00 pm=Call ANN"));
    EXPECT_TRUE(list.Add("2024-03-05 11:00:00 am=Before"));
    EXPECT_FALSE(list.Add("2024-03-05 12:00:00 PM=call ann"));
    EXPECT_FALSE(list.Add("2024-03-05 12:00:00 pm=Call ANN"));
    EXPECT_TRUE(list.Add("2024-03-05 12:00:00 pm=Call Anna"));
    EXPECT_EQ(list.Lines(),
              (Lines{"2024-03-05 11:00:00 am=Before", "2024-03-05 12:00:00 pm=Call ANN",
                     "2024-03-05 12:00:00 pm=Call Anna"}));
}

TEST_F(PendingListTest, TakeLinesEmptiesTheList) {
    PendingList list(collator_);
    list.Add("b");
    list.Add("A");
    EXPECT_EQ(list.TakeLines(), (Lines{"A", "b"}));
    EXPECT_EQ(list.Size(), 0u);
    EXPECT_TRUE(list.Lines().empty());
}

// Against a plain model: adding one by one must give what a stable sort by
// Compare gives after dropping every line equal to an earlier one.
TEST_F(PendingListTest, MatchesAStableSortByCompareWithoutLaterEquals) {
    std::mt19937 random(20240305);
    const std::string alphabet = "aAbB eE=-'09\xE9\xC9";
    std::uniform_int_distribution<std::size_t> length(0, 4);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    Lines added;
    for (int i = 0; i < 400; ++i) {
        std::string line;
        for (std::size_t n = length(random); n > 0; --n) {
            line += alphabet[pick(random)];
        }
        added.push_back(line);
    }

    PendingList list(collator_);
    Lines expected;
    for (const std::string& line : added) {
        const bool isNew =
            std::none_of(expected.begin(), expected.end(),
                         [&](const std::string& e) { return collator_.Compare(e, line) == 0; });
        EXPECT_EQ(list.Add(line), isNew) << line;
        if (isNew) {
            expected.push_back(line);
        }
    }
    std::stable_sort(
        expected.begin(), expected.end(),
        [&](const std::string& a, const std::string& b) { return collator_.Compare(a, b) < 0; });
    EXPECT_EQ(list.Lines(), expected);
}

}  // namespace
}  // namespace memvane

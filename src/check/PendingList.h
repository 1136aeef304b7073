#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLineCollator.h"

namespace memvane {

// A list of pending lines that keeps itself sorted as lines are added; a
// line that compares equal to one already present is not added, so the
// earlier one stays. Each line is read into UTF-8 once; its place is found
// by a binary search over a balanced tree, so adding n lines costs
// O(n log n) comparisons whatever their order, with no shifting of lines.
class PendingList final {
public:
    explicit PendingList(const PendingLineCollator& collator);

    // Returns false when an equal line was already there.
    bool Add(std::string line);

    std::size_t Size() const { return entries_.size(); }
    // The lines in their order.
    std::vector<std::string> Lines() const;
    // The lines in their order, moved out; the list is empty afterwards.
    std::vector<std::string> TakeLines();

private:
    struct Entry {
        // The line as added; mutable so that TakeLines can move it out (it
        // plays no part in the order once utf8 is set).
        mutable std::string line;
        // The line read as UTF-8; empty when the line already is UTF-8.
        std::string utf8;
        // PendingLineCollator::DateLength of the text.
        std::size_t dateLength = 0;

        std::string_view Text() const { return utf8.empty() ? line : utf8; }
    };
    struct EntryLess {
        const PendingLineCollator* collator;
        // The collator's DigitsDecideAfterEqualDates, asked once.
        bool digitsDecide;
        bool operator()(const Entry& a, const Entry& b) const {
            if (digitsDecide) {
                const int order =
                    PendingLineCollator::DigitOrder(a.Text(), a.dateLength, b.Text(), b.dateLength);
                if (order != 0) {
                    return order < 0;
                }
            }
            return collator->CompareWithIcu(a.Text(), b.Text()) < 0;
        }
    };

    std::set<Entry, EntryLess> entries_;
};

}  // namespace memvane

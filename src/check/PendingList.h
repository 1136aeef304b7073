#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLineCollator.h"

namespace memvane {

// A list of pending lines that keeps itself sorted as lines are added; a
// line that compares equal to one already present is not added, so the
// earlier one stays. Each line is converted to its sort key once; the place
// of a new line is found by a binary search over the keys held in a
// balanced tree, so adding n lines costs O(n log n) whatever their order.
class PendingList final {
public:
    explicit PendingList(const PendingLineCollator& collator) : collator_(&collator) {}

    // Returns false when an equal line was already there.
    bool Add(std::string line);

    std::size_t Size() const { return entries_.size(); }
    // The lines in their order.
    std::vector<std::string> Lines() const;
    // The lines in their order, moved out; the list is empty afterwards.
    std::vector<std::string> TakeLines();

private:
    struct Entry {
        std::string sortKey;
        // Not part of the order; mutable so that TakeLines can move it out.
        mutable std::string line;
    };
    struct KeyLess {
        using is_transparent = void;
        bool operator()(const Entry& a, const Entry& b) const { return a.sortKey < b.sortKey; }
        bool operator()(const Entry& a, std::string_view b) const { return a.sortKey < b; }
        bool operator()(std::string_view a, const Entry& b) const { return a < b.sortKey; }
    };

    const PendingLineCollator* collator_;
    std::set<Entry, KeyLess> entries_;
};

}  // namespace memvane

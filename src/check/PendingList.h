#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLineCollator.h"

namespace memvane {

// The pending lines of one due check in the collator's order; of lines that
// compare equal only the first added is kept. Lines are gathered as they are
// added and put in order once, when they are taken: a stable sort that keeps
// the first of each run of equal lines gives exactly what inserting each
// line at its place and dropping those equal to one already there gives.
//
// Pending lines begin with dates of one shape ("2024-03-05 01:15:00 pm=..."),
// whose digits decide the order wherever they differ (where the collator
// allows; see PendingLineCollator::DigitsDecideAfterEqualDates). The list
// then sorts by those digits as one number in linear time and asks the
// collator only about lines with equal dates.
class PendingList final {
public:
    // Makes the collator, if this is its first use.
    explicit PendingList(const PendingLineCollator& collator);

    void Add(std::string_view line);
    // Room for this many lines of this many bytes in all, so that adding
    // them moves nothing.
    void Reserve(std::size_t lines, std::size_t bytes);

    // The lines added so far, equal ones included.
    std::size_t Added() const { return entries_.size(); }
    // The lines in their order, each equal line after the first left out;
    // the list is empty afterwards. Raises what the collator raises.
    std::vector<std::string> TakeLines();

private:
    struct Entry {
        // The line in text_.
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
        // The line read as UTF-8 in utf8Text_, when that differs from it;
        // made only for lines that go to the collator.
        std::uint32_t utf8Begin = 0;
        std::uint32_t utf8Size = 0;
        bool hasUtf8 = false;
        // PendingLineCollator::DateLength of the line (the same for its
        // UTF-8 form: date characters are ASCII).
        std::uint32_t dateLength = 0;
        // The date's digits read as one decimal number, while every date
        // has the same shape.
        std::uint64_t dateDigits = 0;
    };

    std::string_view LineOf(const Entry& entry) const {
        return std::string_view(text_).substr(entry.begin, entry.size);
    }
    std::string_view TextOf(const Entry& entry) const {
        return entry.hasUtf8 ? std::string_view(utf8Text_).substr(entry.utf8Begin, entry.utf8Size)
                             : LineOf(entry);
    }
    bool ReadDate(std::string_view line, Entry& entry) const;
    // Notes the UTF-8 form of a line that is not plain ASCII.
    void PrepareUtf8(Entry& entry);
    // The collator's order of two entries, through the date digits where
    // they decide.
    int Compare(const Entry& a, const Entry& b) const;
    // Sorts `order` (indices into entries_) by the date numbers, stably.
    void SortByDateDigits(std::vector<std::uint32_t>& order) const;
    // Stable-sorts order[first, last) by Compare and drops every entry equal
    // to the one before it; returns the new end.
    std::size_t SortAndDropEquals(std::vector<std::uint32_t>& order, std::size_t first,
                                  std::size_t last, std::size_t out);

    const PendingLineCollator* collator_;
    // The collator's DigitsDecideAfterEqualDates, asked once.
    bool digitsDecide_;
    std::string text_;
    std::string utf8Text_;
    std::vector<Entry> entries_;
    // The first line's date with each digit written "0"; every line whose
    // date has this shape gets a comparable dateDigits.
    std::string shape_;
    bool sameShape_ = true;
};

}  // namespace memvane

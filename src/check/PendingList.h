#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLineCollator.h"
#include "check/PendingLines.h"

namespace memvane {

// The pending lines of one due check in the collator's order; of lines that
// compare equal only the first added is kept. Lines are gathered as they are
// added and put in order once, when they are taken: a stable sort that keeps
// the first of each run of equal lines gives exactly what inserting each
// line at its place and dropping those equal to one already there gives.
//
// Pending lines begin with dates of one shape ("2024-03-05 01:15:00 pm=..."),
// whose digits decide the order wherever they differ (where the collator
// allows; see PendingLineCollator::digitsDecideAfterEqualDates). The list
// then sorts by those digits as one number in linear time and asks the
// collator only about lines with equal dates.
//
// Each line is kept as the string that the caller will get, so taking the
// lines moves them rather than copying them; its reminder's key goes with it
// through the order and the dropping of equal lines.
class PendingList final {
public:
    // Makes the collator, if this is its first use.
    explicit PendingList(const PendingLineCollator& collator);

    // `key` is the key of the reminder that the line lists.
    void add(std::string_view line, std::string_view key);
    // Room for this many lines, so that adding them moves nothing.
    void reserve(std::size_t lines);

    // The lines added so far, equal ones included.
    std::size_t added() const { return lines_.size(); }
    // The lines in their order with their keys, each equal line after the
    // first left out; the list is empty afterwards. Raises what the collator
    // raises.
    PendingLines takeLines();

private:
    // Whether the line's date has the first line's shape; if so, its digits.
    bool readDate(std::string_view line, std::uint64_t& digits) const;
    // The line as the collator reads it: made UTF-8 only for lines that
    // go to the collator.
    std::string_view textOf(std::uint32_t index);
    // The collator's order of two lines, through the date digits where they
    // decide.
    int compare(std::uint32_t a, std::uint32_t b);
    // Sorts `order` (indices into lines_) by the date numbers, stably.
    void sortByDateDigits(std::vector<std::uint32_t>& order) const;
    // Stable-sorts order[first, last) by compare and drops every line equal
    // to the one before it, writing the kept ones from order[out] on;
    // returns the new end.
    std::size_t sortAndDropEquals(std::vector<std::uint32_t>& order, std::size_t first,
                                  std::size_t last, std::size_t out);

    const PendingLineCollator* collator_;
    // The collator's digitsDecideAfterEqualDates, asked once.
    bool digitsDecide_;
    std::vector<std::string> lines_;
    // By line: its reminder's key.
    std::vector<std::string> keys_;
    // By line: the date's digits read as one decimal number, while every
    // date has the same shape.
    std::vector<std::uint64_t> dateDigits_;
    // By line, once a line goes to the collator: its UTF-8 form when that
    // differs from the line.
    std::vector<std::string> utf8_;
    // The first line's date with each digit written "0"; every line whose
    // date has this shape gets a comparable date number.
    std::string shape_;
    bool sameShape_ = true;
};

}  // namespace memvane

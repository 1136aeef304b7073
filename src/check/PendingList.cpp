#include "check/PendingList.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace memvane {

namespace {

// More digits would overflow the date number.
constexpr std::size_t kMaxDateDigits = 19;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

PendingList::PendingList(const PendingLineCollator& collator)
    : collator_(&collator), digitsDecide_(collator.digitsDecideAfterEqualDates()) {}

void PendingList::reserve(std::size_t lines) {
    lines_.reserve(lines);
    keys_.reserve(lines);
    dateDigits_.reserve(lines);
}

void PendingList::add(std::string_view line, std::string_view key) {
    if (lines_.size() >= std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Too many pending lines");
    }
    if (lines_.empty()) {
        shape_.assign(line.substr(0, PendingLineCollator::dateLength(line)));
        std::replace_if(shape_.begin(), shape_.end(), isDigit, '0');
        sameShape_ = static_cast<std::size_t>(std::count(shape_.begin(), shape_.end(), '0')) <=
                     kMaxDateDigits;
    }
    std::uint64_t digits = 0;
    sameShape_ = sameShape_ && readDate(line, digits);
    const std::size_t before = lines_.size();
    dateDigits_.push_back(digits);
    try {
        lines_.emplace_back(line);
        keys_.emplace_back(key);
    } catch (...) {
        // By line, every vector as long as before.
        lines_.resize(before);
        dateDigits_.pop_back();
        throw;
    }
}

// The shape's pattern of digits and separators is the same for every line,
// so the branches here are well predicted.
bool PendingList::readDate(std::string_view line, std::uint64_t& digits) const {
    const std::size_t size = shape_.size();
    if (line.size() < size ||
        (line.size() > size && PendingLineCollator::isDateCharacter(line[size]))) {
        return false;
    }
    digits = 0;
    bool same = true;
    for (std::size_t i = 0; i < size; ++i) {
        const char c = line[i];
        if (shape_[i] == '0') {
            const auto digit = static_cast<unsigned char>(c - '0');
            same = same && digit < 10;
            digits = digits * 10 + digit;
        } else {
            same = same && c == shape_[i];
        }
    }
    return same;
}

std::string_view PendingList::textOf(std::uint32_t index) {
    const std::string& line = lines_[index];
    if (PendingLineCollator::isAscii(line)) {
        return line;
    }
    if (utf8_.empty()) {
        utf8_.resize(lines_.size());
    }
    std::string& utf8 = utf8_[index];
    if (utf8.empty()) {
        utf8 = PendingLineCollator::toUtf8(line);
    }
    return utf8;
}

int PendingList::compare(std::uint32_t a, std::uint32_t b) {
    return collator_->compareUtf8(textOf(a), textOf(b));
}

// A least-significant-digit radix sort of the indices on the numbers less
// the smallest, a byte at a time, as many passes as their bits need. Linear
// in the number of lines, and stable, as each pass is.
void PendingList::sortByDateDigits(std::vector<std::uint32_t>& order) const {
    const std::uint64_t smallest = *std::min_element(dateDigits_.begin(), dateDigits_.end());
    std::uint64_t bits = 0;
    for (const std::uint64_t digits : dateDigits_) {
        bits |= digits - smallest;
    }
    std::vector<std::uint32_t> starts(256);
    std::vector<std::uint32_t> to(order.size());
    for (unsigned shift = 0; shift < 64 && (bits >> shift) != 0; shift += 8) {
        const auto digitOf = [&](std::uint32_t index) {
            return static_cast<std::size_t>(((dateDigits_[index] - smallest) >> shift) & 0xFF);
        };
        std::fill(starts.begin(), starts.end(), 0);
        for (const std::uint32_t index : order) {
            ++starts[digitOf(index)];
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), std::uint32_t{0});
        for (const std::uint32_t index : order) {
            to[starts[digitOf(index)]++] = index;
        }
        order.swap(to);
    }
}

std::size_t PendingList::sortAndDropEquals(std::vector<std::uint32_t>& order, std::size_t first,
                                           std::size_t last, std::size_t out) {
    const auto begin = order.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = order.begin() + static_cast<std::ptrdiff_t>(last);
    std::stable_sort(begin, end,
                     [this](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
    // Equal lines now stand together, the first added first.
    for (std::size_t i = first; i < last; ++i) {
        if (i == first || compare(order[i - 1], order[i]) != 0) {
            order[out++] = order[i];
        }
    }
    return out;
}

PendingLines PendingList::takeLines() {
    std::vector<std::uint32_t> order(lines_.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::size_t kept = 0;
    if (order.empty()) {
        // Nothing to sort.
    } else if (sameShape_ && digitsDecide_) {
        // Different date numbers mean a first difference in a date digit,
        // so the digits decide; only lines with equal dates need the
        // collator.
        sortByDateDigits(order);
        std::size_t run = 0;
        for (std::size_t i = 1; i <= order.size(); ++i) {
            if (i < order.size() && dateDigits_[order[i]] == dateDigits_[order[run]]) {
                continue;
            }
            if (i - run == 1) {
                order[kept++] = order[run];
            } else {
                kept = sortAndDropEquals(order, run, i, kept);
            }
            run = i;
        }
    } else {
        kept = sortAndDropEquals(order, 0, order.size(), 0);
    }

    PendingLines taken;
    taken.lines.reserve(kept);
    taken.keys.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        taken.lines.push_back(std::move(lines_[order[i]]));
        taken.keys.push_back(std::move(keys_[order[i]]));
    }
    lines_.clear();
    keys_.clear();
    dateDigits_.clear();
    utf8_.clear();
    shape_.clear();
    sameShape_ = true;
    return taken;
}

}  // namespace memvane

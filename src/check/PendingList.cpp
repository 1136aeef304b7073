#include "check/PendingList.h"

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>
#include <stdexcept>
#include <utility>

namespace memvane {

namespace {

// More digits would overflow the date number.
constexpr std::size_t kMaxDateDigits = 19;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::uint32_t Offset(std::size_t size) {
    if (size > std::numeric_limits<std::uint32_t>::max()) {
        throw std::length_error("Pending list too large");
    }
    return static_cast<std::uint32_t>(size);
}

}  // namespace

PendingList::PendingList(const PendingLineCollator& collator)
    : collator_(&collator), digitsDecide_(collator.DigitsDecideAfterEqualDates()) {}

void PendingList::Add(std::string_view line) {
    Entry entry;
    entry.begin = Offset(text_.size());
    entry.size = Offset(line.size());
    Offset(text_.size() + line.size());
    if (entries_.empty()) {
        shape_.assign(line.substr(0, PendingLineCollator::DateLength(line)));
        std::replace_if(shape_.begin(), shape_.end(), IsDigit, '0');
        sameShape_ = static_cast<std::size_t>(std::count(shape_.begin(), shape_.end(), '0')) <=
                     kMaxDateDigits;
    }
    if (sameShape_ && ReadDate(line, entry)) {
        entry.dateLength = static_cast<std::uint32_t>(shape_.size());
    } else {
        sameShape_ = false;
        entry.dateLength = static_cast<std::uint32_t>(PendingLineCollator::DateLength(line));
    }
    entries_.push_back(entry);
    text_.append(line);
}

// Whether the line's date has the shape of the first one's; if so, notes
// its digits. The shape's pattern of digits and separators is the same for
// every line, so the branches here are well predicted.
bool PendingList::ReadDate(std::string_view line, Entry& entry) const {
    const std::size_t size = shape_.size();
    if (line.size() < size ||
        (line.size() > size && PendingLineCollator::IsDateCharacter(line[size]))) {
        return false;
    }
    std::uint64_t digits = 0;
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
    entry.dateDigits = digits;
    return same;
}

void PendingList::Reserve(std::size_t lines, std::size_t bytes) {
    entries_.reserve(lines);
    text_.reserve(bytes);
}

void PendingList::PrepareUtf8(Entry& entry) {
    const std::string_view line = LineOf(entry);
    if (entry.hasUtf8 || PendingLineCollator::IsAscii(line)) {
        return;
    }
    const std::string utf8 = PendingLineCollator::ToUtf8(line);
    if (utf8 == line) {
        return;
    }
    entry.utf8Begin = Offset(utf8Text_.size());
    entry.utf8Size = Offset(utf8.size());
    Offset(utf8Text_.size() + utf8.size());
    utf8Text_ += utf8;
    entry.hasUtf8 = true;
}

int PendingList::Compare(const Entry& a, const Entry& b) const {
    const std::string_view textA = TextOf(a);
    const std::string_view textB = TextOf(b);
    if (digitsDecide_) {
        const int order = PendingLineCollator::DigitOrder(textA, a.dateLength, textB, b.dateLength);
        if (order != 0) {
            return order;
        }
    }
    return collator_->CompareWithIcu(textA, textB);
}

// A least-significant-digit radix sort, one byte of the number per pass;
// passes over bytes that every number shares are left out. Linear in the
// number of lines, and stable, as each pass is.
void PendingList::SortByDateDigits(std::vector<std::uint32_t>& order) const {
    struct Keyed {
        std::uint64_t key;
        std::uint32_t index;
    };
    std::vector<Keyed> from(order.size());
    std::uint64_t varying = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        from[i] = Keyed{entries_[order[i]].dateDigits, order[i]};
        varying |= from[i].key ^ from[0].key;
    }
    std::vector<Keyed> to(from.size());
    for (unsigned shift = 0; shift < 64 && (varying >> shift) != 0; shift += 8) {
        if (((varying >> shift) & 0xFF) == 0) {
            continue;
        }
        std::array<std::size_t, 256> starts{};
        for (const Keyed& keyed : from) {
            ++starts[(keyed.key >> shift) & 0xFF];
        }
        std::exclusive_scan(starts.begin(), starts.end(), starts.begin(), std::size_t{0});
        for (const Keyed& keyed : from) {
            to[starts[(keyed.key >> shift) & 0xFF]++] = keyed;
        }
        from.swap(to);
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = from[i].index;
    }
}

std::size_t PendingList::SortAndDropEquals(std::vector<std::uint32_t>& order, std::size_t first,
                                           std::size_t last, std::size_t out) {
    for (std::size_t i = first; i < last; ++i) {
        PrepareUtf8(entries_[order[i]]);
    }
    const auto begin = order.begin() + static_cast<std::ptrdiff_t>(first);
    const auto end = order.begin() + static_cast<std::ptrdiff_t>(last);
    std::stable_sort(begin, end, [this](std::uint32_t a, std::uint32_t b) {
        return Compare(entries_[a], entries_[b]) < 0;
    });
    // Equal lines now stand together, the first added first.
    for (std::size_t i = first; i < last; ++i) {
        if (i == first || Compare(entries_[order[i - 1]], entries_[order[i]]) != 0) {
            order[out++] = order[i];
        }
    }
    return out;
}

std::vector<std::string> PendingList::TakeLines() {
    std::vector<std::uint32_t> order(entries_.size());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::size_t kept = 0;
    if (sameShape_ && digitsDecide_) {
        // Different date numbers mean a first difference in a date digit,
        // so the digits decide; only lines with equal dates need the
        // collator.
        SortByDateDigits(order);
        std::size_t run = 0;
        for (std::size_t i = 1; i <= order.size(); ++i) {
            if (i < order.size() &&
                entries_[order[i]].dateDigits == entries_[order[run]].dateDigits) {
                continue;
            }
            if (i - run == 1) {
                order[kept++] = order[run];
            } else {
                kept = SortAndDropEquals(order, run, i, kept);
            }
            run = i;
        }
    } else {
        kept = SortAndDropEquals(order, 0, order.size(), 0);
    }

    std::vector<std::string> lines;
    lines.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        lines.emplace_back(LineOf(entries_[order[i]]));
    }
    text_.clear();
    utf8Text_.clear();
    entries_.clear();
    shape_.clear();
    sameShape_ = true;
    return lines;
}

}  // namespace memvane

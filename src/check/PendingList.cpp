#include "check/PendingList.h"

#include <utility>

namespace memvane {

// Makes the collator, if this is its first use.
PendingList::PendingList(const PendingLineCollator& collator)
    : entries_(EntryLess{&collator, collator.DigitsDecideAfterEqualDates()}) {}

bool PendingList::Add(std::string line) {
    Entry entry;
    if (!PendingLineCollator::IsAscii(line)) {
        std::string utf8 = PendingLineCollator::ToUtf8(line);
        if (utf8 != line) {
            entry.utf8 = std::move(utf8);
        }
    }
    entry.line = std::move(line);
    entry.dateLength = PendingLineCollator::DateLength(entry.Text());
    // An equal line already there stops the insertion and stays.
    return entries_.insert(std::move(entry)).second;
}

std::vector<std::string> PendingList::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        lines.push_back(entry.line);
    }
    return lines;
}

std::vector<std::string> PendingList::TakeLines() {
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const Entry& entry : entries_) {
        lines.push_back(std::move(entry.line));
    }
    entries_.clear();
    return lines;
}

}  // namespace memvane

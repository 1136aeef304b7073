#include "check/PendingList.h"

#include <utility>

namespace memvane {

// Sort keys compare as unsigned bytes, which is how std::string compares.
bool PendingList::Add(std::string line) {
    std::string key = collator_->SortKey(line);
    const auto place = entries_.lower_bound(std::string_view(key));
    if (place != entries_.end() && place->sortKey == key) {
        return false;
    }
    entries_.insert(place, Entry{std::move(key), std::move(line)});
    return true;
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

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace memvane {

// The locale-aware, case-insensitive order of pending lines (ICU collator,
// secondary strength). Lines are 8-bit texts, read as AnsiToUtf8 reads them.
class PendingLineCollator {
public:
    // An empty locale name means the user's locale (ICU's default).
    explicit PendingLineCollator(const std::string& localeName = {});
    ~PendingLineCollator();
    PendingLineCollator(const PendingLineCollator&) = delete;
    PendingLineCollator& operator=(const PendingLineCollator&) = delete;

    // <0, 0, >0 as a sorts before, equal to, after b.
    int Compare(std::string_view a, std::string_view b) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A list that keeps itself sorted as lines are added; a line that compares
// equal to one already present is not added.
class PendingList {
public:
    explicit PendingList(const PendingLineCollator& collator) : collator_(&collator) {}

    // Returns false when an equal line was already there.
    bool Add(std::string line);
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    const PendingLineCollator* collator_;
    std::vector<std::string> lines_;
};

}  // namespace memvane

#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace memvane {

// The pending lines "date=text" in their order, each beside the key of the
// reminder it lists (the first 14 characters of its entry's line): keys[i]
// is the key of lines[i]. A line names no key, and its date is formatted
// for people, so a line is taken back to its reminder by its key alone.
struct PendingLines {
    std::vector<std::string> lines{};
    std::vector<std::string> keys{};
    // How each line's reminder repeats ("every week", or its rule's text;
    // empty for a reminder that does not), repeats[i] for lines[i]. Empty
    // when none of them repeats.
    std::vector<std::string> repeats{};

    bool empty() const { return lines.empty(); }
    std::size_t size() const { return lines.size(); }
};

}  // namespace memvane

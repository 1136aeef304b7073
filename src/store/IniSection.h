#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace memvane {

// One reading of a section: its entries as "key=value" lines in file order,
// and the value lookups that the Windows profile functions would answer from
// the same file. Keys match in any letter case; a repeated key answers with
// its first value, and its later lines are listed with that value too.
class IniSection final {
public:
    IniSection() = default;
    // Each line is split at its first "=".
    explicit IniSection(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return lines_; }
    std::vector<std::string> TakeLines() && { return std::move(lines_); }
    // Constant time on average, so a scan over all entries stays linear.
    std::string ValueOf(std::string_view key, std::string_view defaultValue = {}) const;
    bool Contains(std::string_view key) const;

private:
    // The slot of the key's first line, or of the empty slot where it would go.
    std::size_t SlotOf(std::string_view key) const;

    std::vector<std::string> lines_;
    // An open-addressing table over the keys in any letter case: each slot
    // holds 1 + the index of a key's first line, or 0 when empty. Cheaper
    // than a node-based map, since a due check builds one on every run.
    std::vector<std::uint32_t> slots_;
};

}  // namespace memvane

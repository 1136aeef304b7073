#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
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
    std::vector<std::string> lines_;
    // Lower-case key to the index of its first line.
    std::unordered_map<std::string, std::size_t> firstLineOf_;
};

}  // namespace memvane

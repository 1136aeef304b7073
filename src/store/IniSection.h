#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace memvane {

// One reading of a section: its entries as "key=value" lines in file order,
// and the value lookups that the Windows profile functions would answer from
// the same file. Keys match in any letter case; a repeated key answers with
// its first value, and its later lines are listed with that value too.
//
// The lines live in one buffer: a due check reads the section on every run,
// and one allocation per line cost more than the scan itself.
class IniSection final {
public:
    // One line in the buffer: bytes [begin, begin + size), of which the
    // first keySize are the key (all of them when the line has no "=").
    struct LineSpan {
        std::uint32_t begin = 0;
        std::uint32_t keySize = 0;
        std::uint32_t size = 0;
    };

    IniSection() = default;
    // Each line is split at its first "=".
    explicit IniSection(const std::vector<std::string>& lines);
    // Lines that lie in `text`. Raises std::length_error when the text does
    // not fit the spans' 32-bit offsets.
    IniSection(std::string text, std::vector<LineSpan> lines);

    std::size_t size() const { return lines_.size(); }
    // Line i, 0 <= i < size(); valid while the section lives.
    std::string_view lineAt(std::size_t i) const {
        const LineSpan& span = lines_[i];
        return std::string_view(text_).substr(span.begin, span.size);
    }
    // The value part of line i (after its first "="), which is what a read
    // of the line's own key gives: a repeated key's later lines carry its
    // first value.
    std::string_view valueOfLine(std::size_t i) const {
        const LineSpan& span = lines_[i];
        return span.keySize < span.size
                   ? std::string_view(text_).substr(span.begin + span.keySize + 1,
                                                    span.size - span.keySize - 1)
                   : std::string_view();
    }

    // The lines as strings, in file order.
    std::vector<std::string> lines() const;
    // Constant time on average, so a scan over all entries stays linear. The
    // view is valid while the section lives.
    std::optional<std::string_view> find(std::string_view key) const;
    std::string valueOf(std::string_view key, std::string_view defaultValue = {}) const;
    bool contains(std::string_view key) const;

private:
    std::string_view keyOf(const LineSpan& span) const {
        return std::string_view(text_).substr(span.begin, span.keySize);
    }
    // Builds the lookup table and lists repeated keys with their first value.
    void index();
    // The slot of the key's first line, or of the empty slot where it would
    // go; `hash` is the key's hashIgnoringCase.
    std::size_t slotOf(std::string_view key, std::size_t hash) const;

    std::string text_;
    std::vector<LineSpan> lines_;
    // An open-addressing table over the keys in any letter case. Cheaper
    // than a node-based map, since a due check builds one on every run.
    struct Slot {
        // 1 + the index of a key's first line, or 0 when empty.
        std::uint32_t line = 0;
        // Bits of the key's hash, so that a probe reads a key only when they
        // agree: on a large section each key read is a cache miss.
        std::uint32_t hash = 0;
    };
    std::vector<Slot> slots_;
};

}  // namespace memvane

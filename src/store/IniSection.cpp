#include "store/IniSection.h"

#include "store/AsciiCase.h"

namespace memvane {

namespace {

// FNV-1a over the lower-case bytes.
std::size_t HashIgnoringCase(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : key) {
        hash ^= static_cast<unsigned char>(LowerAscii(c));
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

std::string_view KeyOf(std::string_view line) {
    return line.substr(0, line.find('='));
}

std::string_view ValueOfLine(std::string_view line) {
    const std::size_t equals = line.find('=');
    return equals == std::string_view::npos ? std::string_view() : line.substr(equals + 1);
}

}  // namespace

IniSection::IniSection(std::vector<std::string> lines) : lines_(std::move(lines)) {
    // At most half full, so that probe runs stay short.
    std::size_t size = 8;
    while (size < 2 * lines_.size()) {
        size *= 2;
    }
    slots_.assign(size, 0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view key = KeyOf(lines_[i]);
        const std::size_t slot = SlotOf(key);
        if (slots_[slot] == 0) {
            slots_[slot] = static_cast<std::uint32_t>(i + 1);
            continue;
        }
        // Listed like the Windows functions list it: the name, then the
        // value a read of that name gives.
        std::string line(key);
        line.append("=").append(ValueOfLine(lines_[slots_[slot] - 1]));
        lines_[i] = std::move(line);
    }
}

std::size_t IniSection::SlotOf(std::string_view key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t slot = HashIgnoringCase(key) & mask;
    while (slots_[slot] != 0 && !EqualIgnoringCase(KeyOf(lines_[slots_[slot] - 1]), key)) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::string IniSection::ValueOf(std::string_view key, std::string_view defaultValue) const {
    if (slots_.empty()) {
        return std::string(defaultValue);
    }
    const std::uint32_t line = slots_[SlotOf(key)];
    return std::string(line == 0 ? defaultValue : ValueOfLine(lines_[line - 1]));
}

bool IniSection::Contains(std::string_view key) const {
    return !slots_.empty() && slots_[SlotOf(key)] != 0;
}

}  // namespace memvane

#include "store/IniSection.h"

namespace memvane {

namespace {

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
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
    firstLineOf_.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const auto [first, added] = firstLineOf_.try_emplace(LowerAscii(KeyOf(lines_[i])), i);
        if (!added) {
            // Listed like the Windows functions list it: the name, then the
            // value a read of that name gives.
            std::string line(KeyOf(lines_[i]));
            line.append("=").append(ValueOfLine(lines_[first->second]));
            lines_[i] = std::move(line);
        }
    }
}

std::string IniSection::ValueOf(std::string_view key, std::string_view defaultValue) const {
    const auto found = firstLineOf_.find(LowerAscii(key));
    if (found == firstLineOf_.end()) {
        return std::string(defaultValue);
    }
    return std::string(ValueOfLine(lines_[found->second]));
}

bool IniSection::Contains(std::string_view key) const {
    return firstLineOf_.contains(LowerAscii(key));
}

}  // namespace memvane

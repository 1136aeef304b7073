#include "store/DueLine.h"

#include "store/ReminderKey.h"

namespace memvane {

bool isDue(std::string_view presentKey, std::string_view line) {
    // std::string_view compares with char_traits<char>, whose order is that
    // of unsigned char, and a proper prefix sorts first.
    return presentKey.compare(line) >= 0;
}

std::optional<std::size_t> firstDueLine(const IniSection& lines, std::string_view presentKey,
                                        std::string_view requestedKey) {
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!isDue(presentKey, lines.lineAt(i))) {
            continue;
        }
        if (requestedKey.empty() || keyOfLine(lines.lineAt(i)) == requestedKey) {
            return i;
        }
        if (!first) {
            first = i;
        }
    }
    return first;
}

}  // namespace memvane

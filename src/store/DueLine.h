#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "store/IniSection.h"

namespace memvane {

// An entry is due when the present key is not less than its whole line
// (key, "=", value), compared as unsigned bytes; a proper beginning of a
// text is smaller than the text. For a 14-digit key this means the
// reminder's second has passed.
bool isDue(std::string_view presentKey, std::string_view line);

// The line that showing the reminder window presents, as an index into
// `lines` (one reading of section "Reminders"): the first due
// line, or, when `requestedKey` is not empty, the first due line whose key
// (its first 14 characters) is `requestedKey`, if one is due. Empty optional
// when no line is due.
std::optional<std::size_t> firstDueLine(const IniSection& lines, std::string_view presentKey,
                                        std::string_view requestedKey = {});

}  // namespace memvane

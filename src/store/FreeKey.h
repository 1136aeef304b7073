#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace memvane {

// Tells whether a reminder key is already held by a reminder.
using KeyTakenTest = std::function<bool(std::string_view key)>;

// The key under which a reminder chosen for `key` (14 digits, as the pickers
// give it) is filed without overwriting another one: the key itself when it
// is free, else the next free second after it up to second 59, else the
// first free second before it, always within the chosen minute, so the
// reminder falls due in the minute the user picked. Empty when every second
// of that minute is taken.
std::optional<std::string> firstFreeKey(std::string_view key, const KeyTakenTest& isTaken);

}  // namespace memvane

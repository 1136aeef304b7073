/*
 * Looks for an unused key by asking the caller's test about the requested key, then about the
 * other 59 seconds of its minute.
 */
#include "store/FreeKey.h"

#include <cstddef>

namespace memvane {

namespace {

constexpr std::size_t kSecondsPosition = 12;  // "yyyymmddhhnn" then "ss"
constexpr int kSecondsPerMinute = 60;

std::string withSecond(std::string_view key, int second) {
    std::string candidate(key.substr(0, kSecondsPosition));
    // Both digits are written even below 10, so second 7 gives "07" and the key keeps its length.
    candidate += static_cast<char>('0' + second / 10);
    candidate += static_cast<char>('0' + second % 10);
    return candidate;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// -1 when the key has no two-digit seconds field below 60.
int secondOf(std::string_view key) {
    // The size test comes first, so the two digit reads stay inside the key.
    if (key.size() != kSecondsPosition + 2 || !isDigit(key[kSecondsPosition]) ||
        !isDigit(key[kSecondsPosition + 1])) {
        return -1;
    }
    const int second = (key[kSecondsPosition] - '0') * 10 + (key[kSecondsPosition + 1] - '0');
    return second < kSecondsPerMinute ? second : -1;
}

}  // namespace

std::optional<std::string> firstFreeKey(std::string_view key, const KeyTakenTest& isTaken) {
    // A free key is returned as given, before its form is looked at.
    if (!isTaken(key)) {
        return std::string(key);
    }
    const int chosen = secondOf(key);
    if (chosen < 0) {
        return std::nullopt;
    }
    // After the chosen second first, then the seconds before it.
    for (int step = 1; step < kSecondsPerMinute; ++step) {
        // From second 58 the steps give 59, 0, 1 and so on to 57.
        const int second = (chosen + step) % kSecondsPerMinute;
        std::string candidate = withSecond(key, second);
        if (!isTaken(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace memvane

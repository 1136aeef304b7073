#include "store/IniSection.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "store/AsciiCase.h"

namespace memvane {

namespace {

constexpr std::size_t kMaxOffset = std::numeric_limits<std::uint32_t>::max();

// Eight bytes with their ASCII capitals made small, all at once.
std::uint64_t lowerAsciiWord(std::uint64_t word) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
    const std::uint64_t low = word & ~kHigh;
    // The high bit of each byte says: at least "A", or above "Z".
    const std::uint64_t fromA = low + (0x80 - 'A') * kOnes;
    const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kOnes;
    const std::uint64_t capitals = fromA & ~pastZ & ~word & kHigh;
    return word | (capitals >> 2);  // 0x80 >> 2 is the 0x20 of the case
}

// A multiplicative hash over the lower-case bytes, eight at a time: keys are
// 14 characters, and the table is built on every reading.
std::size_t hashIgnoringCase(std::string_view key) {
    std::uint64_t hash = key.size();
    while (!key.empty()) {
        std::uint64_t word = 0;
        const std::size_t count = std::min(key.size(), sizeof word);
        std::memcpy(&word, key.data(), count);
        hash = (hash ^ lowerAsciiWord(word)) * 0x9E3779B97F4A7C15ULL;
        hash ^= hash >> 29;
        key.remove_prefix(count);
    }
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

// The hash bits that a slot keeps: those above the ones that pick the slot.
std::uint32_t slotHash(std::size_t hash) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(hash) >> 32);
}

void checkFits(std::size_t size) {
    if (size > kMaxOffset) {
        throw std::length_error("Section too large");
    }
}

}  // namespace

IniSection::IniSection(const std::vector<std::string>& lines) {
    std::size_t total = 0;
    for (const std::string& line : lines) {
        total += line.size();
    }
    checkFits(total);
    text_.reserve(total);
    lines_.reserve(lines.size());
    for (const std::string& line : lines) {
        const std::size_t equals = line.find('=');
        LineSpan& span = lines_.emplace_back();
        span.begin = static_cast<std::uint32_t>(text_.size());
        span.size = static_cast<std::uint32_t>(line.size());
        span.keySize =
            static_cast<std::uint32_t>(equals == std::string::npos ? line.size() : equals);
        text_ += line;
    }
    index();
}

IniSection::IniSection(std::string text, std::vector<LineSpan> lines)
    : text_(std::move(text)), lines_(std::move(lines)) {
    checkFits(text_.size());
    index();
}

void IniSection::index() {
    // At most half full, so that probe runs stay short.
    std::size_t size = 8;
    while (size < 2 * lines_.size()) {
        size *= 2;
    }
    slots_.assign(size, Slot{});
    // The keys are hashed first, so that the loop that fills the table is
    // short and the processor can have several of its slot reads (cache
    // misses on a large section) under way at once.
    std::vector<std::size_t> hashes(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        hashes[i] = hashIgnoringCase(keyOf(lines_[i]));
    }
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::size_t hash = hashes[i];
        Slot& slot = slots_[slotOf(keyOf(lines_[i]), hash)];
        if (slot.line == 0) {
            slot = Slot{static_cast<std::uint32_t>(i + 1), slotHash(hash)};
            continue;
        }
        // Listed like the Windows functions list it: the name, then the
        // value a read of that name gives. The new line goes to the end of
        // the buffer; spans hold offsets, so a reallocation moves nothing
        // that they name.
        const std::string_view firstValue = valueOfLine(slot.line - 1);
        const LineSpan old = lines_[i];
        const std::size_t lineSize = std::size_t{old.keySize} + 1 + firstValue.size();
        checkFits(text_.size() + lineSize);
        // The buffer grows before the copies, which then read from the
        // grown buffer by offset.
        const std::size_t valueBegin =
            firstValue.empty() ? 0 : static_cast<std::size_t>(firstValue.data() - text_.data());
        text_.reserve(text_.size() + lineSize);
        LineSpan& span = lines_[i];
        span.begin = static_cast<std::uint32_t>(text_.size());
        span.size = static_cast<std::uint32_t>(lineSize);
        text_.append(text_.data() + old.begin, old.keySize);
        text_ += '=';
        text_.append(text_.data() + valueBegin, firstValue.size());
    }
}

std::size_t IniSection::slotOf(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    const std::uint32_t wanted = slotHash(hash);
    std::size_t slot = hash & mask;
    while (slots_[slot].line != 0 &&
           (slots_[slot].hash != wanted ||
            !equalIgnoringCase(keyOf(lines_[slots_[slot].line - 1]), key))) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

std::vector<std::string> IniSection::lines() const {
    std::vector<std::string> copies;
    copies.reserve(lines_.size());
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        copies.emplace_back(lineAt(i));
    }
    return copies;
}

std::optional<std::string_view> IniSection::find(std::string_view key) const {
    if (slots_.empty()) {
        return std::nullopt;
    }
    const std::uint32_t line = slots_[slotOf(key, hashIgnoringCase(key))].line;
    if (line == 0) {
        return std::nullopt;
    }
    return valueOfLine(line - 1);
}

std::string IniSection::valueOf(std::string_view key, std::string_view defaultValue) const {
    return std::string(find(key).value_or(defaultValue));
}

bool IniSection::contains(std::string_view key) const {
    return !slots_.empty() && slots_[slotOf(key, hashIgnoringCase(key))].line != 0;
}

}  // namespace memvane

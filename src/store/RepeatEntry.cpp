#include "store/RepeatEntry.h"

#include <algorithm>
#include <utility>

namespace memvane {

namespace {

constexpr std::string_view kOccurrenceField = "RECURRENCE-ID=";
constexpr std::string_view kSeriesStartField = "DTSTART=";
// How many occurrences of a new series have to be found for it to be taken.
constexpr int kCheckedOccurrences = 3;

// "20261221T090000" of a key "20261221090000".
std::string localTimeOfKey(std::string_view key) {
    std::string text(key.substr(0, 8));
    text += 'T';
    text += key.substr(8);
    return text;
}

// The key of "20261221T090000"; none for any other form.
std::optional<std::string> keyOfLocalTime(std::string_view text) {
    if (text.size() != 15 || text[8] != 'T') {
        return std::nullopt;
    }
    std::string key(text.substr(0, 8));
    key += text.substr(9);
    if (!std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return key;
}

std::string_view nextWord(std::string_view& text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    std::size_t end = 0;
    while (end < text.size() && !blank(text[end])) {
        ++end;
    }
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(end);
    return word;
}

}  // namespace

std::optional<RepeatEntry> RepeatEntry::parse(std::string_view value,
                                              std::string_view reminderKey) {
    std::optional<RepeatRule> rule = RepeatRule::parse(nextWord(value));
    if (!rule) {
        return std::nullopt;
    }
    std::optional<std::string> occurrence{std::string(reminderKey)};
    std::optional<std::string> seriesStart;
    for (std::string_view word = nextWord(value); !word.empty(); word = nextWord(value)) {
        if (word.starts_with(kOccurrenceField)) {
            occurrence = keyOfLocalTime(word.substr(kOccurrenceField.size()));
        } else if (word.starts_with(kSeriesStartField)) {
            seriesStart = keyOfLocalTime(word.substr(kSeriesStartField.size()));
            if (!seriesStart) {
                return std::nullopt;
            }
        }
        // Other words are left for later forms of the entry.
    }
    // Checked without following the rule: the due check reads entries on
    // every run.
    if (!occurrence || !RepeatRule::isWallTimeKey(*occurrence) ||
        (seriesStart && !RepeatRule::isWallTimeKey(*seriesStart))) {
        return std::nullopt;
    }
    RepeatEntry entry{std::move(*rule), std::move(*occurrence), {}};
    entry.seriesStartKey = seriesStart ? std::move(*seriesStart) : entry.occurrenceKey;
    return entry;
}

RepeatEntry RepeatEntry::startingAt(RepeatRule rule, std::string_view occurrenceKey) {
    return RepeatEntry{std::move(rule), std::string(occurrenceKey), std::string(occurrenceKey)};
}

std::string RepeatEntry::value(std::string_view reminderKey) const {
    std::string text = rule.text();
    if (occurrenceKey != reminderKey) {
        text.append(" ").append(kOccurrenceField).append(localTimeOfKey(occurrenceKey));
    }
    if (rule.counts() && seriesStartKey != occurrenceKey) {
        text.append(" ").append(kSeriesStartField).append(localTimeOfKey(seriesStartKey));
    }
    return text;
}

SeriesSearch RepeatEntry::nextOccurrence(std::string_view presentKey) const {
    // Without COUNT the series goes on from this occurrence as it would from
    // its first: every occurrence lies in a period of the rule that its
    // start lies in too. Counting needs them all from the first.
    const std::string_view start = rule.counts() ? seriesStartKey : occurrenceKey;
    return rule.occurrenceAfter(start, std::max(presentKey, std::string_view(occurrenceKey)));
}

RepeatEntry RepeatEntry::advancedTo(std::string_view nextKey) const {
    RepeatEntry next = *this;
    next.occurrenceKey = nextKey;
    if (!rule.counts()) {
        next.seriesStartKey = nextKey;
    }
    return next;
}

std::optional<RuleFault> RepeatEntry::faultAhead() const {
    RepeatEntry entry = *this;
    for (int i = 0; i < kCheckedOccurrences; ++i) {
        SeriesSearch next = entry.nextOccurrence(entry.occurrenceKey);
        if (!next.key) {
            return next.fault;
        }
        entry = entry.advancedTo(*next.key);
    }
    return std::nullopt;
}

}  // namespace memvane

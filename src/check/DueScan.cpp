#include "check/DueScan.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "check/PendingList.h"
#include "store/DateFormat.h"
#include "store/DateTime.h"
#include "store/EConvertError.h"
#include "store/FileReadResult.h"
#include "store/HtmlEntities.h"
#include "store/ReminderKey.h"
#include "store/RepeatEntry.h"

namespace memvane {

namespace {

// The value that a read of `key` gives, `key` being the first characters of
// line `index`. When they are the line's whole key, that is the line's own
// value part (a repeated key's later lines carry its first value), and no
// lookup is needed.
std::string_view valueOfKey(const IniSection& section, std::size_t index, std::string_view key) {
    const std::string_view line = section.lineAt(index);
    if (line.size() > key.size() && line[key.size()] == '=' &&
        key.find('=') == std::string_view::npos) {
        return section.valueOfLine(index);
    }
    return section.find(key).value_or(std::string_view());
}

// How the reminder under `key` repeats, from section "Repeat"; empty when it
// does not.
std::string repeatOf(const IniSection& repeat, std::string_view key) {
    if (repeat.size() == 0) {
        return {};
    }
    const std::optional<std::string_view> value = repeat.find(key);
    if (!value) {
        return {};
    }
    const std::optional<RepeatEntry> entry = RepeatEntry::parse(*value, key);
    return entry ? entry->rule.description() : std::string();
}

// The pending line "date=text" of line `index` into `pendingLine`. Raises
// EConvertError for a key that is no date and time or a text that does not
// decode.
std::string_view formatPendingLine(std::string& pendingLine, const IniSection& section,
                                   std::size_t index, const LocaleValues& locale) {
    const std::string_view line = section.lineAt(index);
    pendingLine.clear();
    // Formatted straight from the key's fields: encoding them and decoding
    // the date-time again would give the same fields.
    appendListDate(pendingLine, parseKeyFields(line, locale), locale);
    pendingLine += '=';
    // The value comes from the lookup by the line's first 14 characters in
    // this same reading, not from the line: a longer hand-edited key finds
    // no value, a repeated key its first one.
    const std::string_view value = valueOfKey(section, index, keyOfLine(line));
    appendHTMLentitiesDecoded(pendingLine, value);
    return value;
}

// Tells each pending line how its reminder repeats, when any does.
void describeRepeats(PendingLines& lines, const IniSection& repeat) {
    if (repeat.size() == 0) {
        return;
    }
    std::vector<std::string> repeats;
    repeats.reserve(lines.size());
    bool anyRepeats = false;
    for (const std::string& key : lines.keys) {
        repeats.push_back(repeatOf(repeat, key));
        anyRepeats = anyRepeats || !repeats.back().empty();
    }
    if (anyRepeats) {
        lines.repeats = std::move(repeats);
    }
}

}  // namespace

DueScanResult scanReminders(const IniSection& section, std::string_view presentKey,
                            const LocaleValues& locale, const PendingLineCollator& collator,
                            const IniSection& repeat) {
    DueScanResult result;
    // Made inside the guard: the list's first use of the collator makes
    // ICU's collator, which could fail.
    std::optional<PendingList> pending;
    std::optional<std::size_t> current;
    try {
        pending.emplace(collator);
        pending->reserve(section.size());
        // One buffer for every pending line of the run.
        std::string pendingLine;
        std::size_t i = 0;
        // Up to the first due line: a line that cannot be listed stops the
        // run, and the alert is the failing line's.
        for (; i < section.size() && !result.dueFound; ++i) {
            current = i;
            const std::string_view line = section.lineAt(i);
            const std::string_view key = keyOfLine(line);
            const std::string_view value = formatPendingLine(pendingLine, section, i, locale);
            pending->add(pendingLine, key);
            if (isDue(presentKey, line)) {
                result.dueFound = true;
                result.dueValue = value;
                result.dueRepeat = repeatOf(repeat, key);
            }
        }
        // After it, every line is still listed, so that the pending window
        // shows every reminder while one is due; and each due one is
        // gathered for its notification. A line that cannot be listed here
        // ends the list but not the run: the alert for the due reminder
        // before it stands, and the run that reaches that line with nothing
        // due before it reports it.
        bool listing = true;
        for (; i < section.size(); ++i) {
            const std::string_view line = section.lineAt(i);
            const std::string_view key = keyOfLine(line);
            if (listing) {
                try {
                    formatPendingLine(pendingLine, section, i, locale);
                    pending->add(pendingLine, key);
                } catch (const EConvertError&) {
                    listing = false;
                }
            }
            if (isDue(presentKey, line)) {
                result.laterDue.push_back({std::string(key),
                                           std::string(valueOfKey(section, i, key)),
                                           repeatOf(repeat, key)});
            }
        }
    } catch (...) {
        result.dueFound = false;
        result.laterDue.clear();
        result.failure = std::current_exception();
    }
    if (current) {
        // At most 14 characters: no allocation.
        result.currentReminderKey.emplace(keyOfLine(section.lineAt(*current)));
    }
    if (pending) {
        try {
            result.pendingLines = pending->takeLines();
            describeRepeats(result.pendingLines, repeat);
        } catch (...) {
            // Putting the lines in order failed (out of memory, or the
            // collator): no list, and the error is shown like any other.
            if (!result.failure) {
                result.failure = std::current_exception();
                result.dueFound = false;
            }
        }
    }
    return result;
}

DueScanResult checkReminderFile(const ReminderIni& reminderIni, const Clock& clock,
                                const LocaleValues& locale, const PendingLineCollator& collator) {
    FileReadStatus status = FileReadStatus::Missing;
    ReminderIni::Reading reading = reminderIni.readReminders(&status);
    const std::string presentKey = presentMomentKey(clock);
    DueScanResult result =
        scanReminders(reading.reminders, presentKey, locale, collator, reading.repeat);
    result.fileStatus = status;
    result.reminders = std::move(reading.reminders);
    return result;
}

}  // namespace memvane

#include "check/DueScan.h"

#include <optional>
#include <utility>

#include "check/PendingList.h"
#include "store/DateFormat.h"
#include "store/DateTime.h"
#include "store/HtmlEntities.h"
#include "store/ReminderKey.h"

namespace memvane {

bool IsDue(std::string_view presentKey, std::string_view line) {
    // std::string_view compares with char_traits<char>, whose order is that
    // of unsigned char, and a proper prefix sorts first.
    return presentKey.compare(line) >= 0;
}

DueScanResult ScanReminders(const IniSection& section, std::string_view presentKey,
                            const LocaleValues& locale, const PendingLineCollator& collator) {
    DueScanResult result;
    // Made inside the guard: the list's first use of the collator makes
    // ICU's collator, which could fail.
    std::optional<PendingList> pending;
    const std::string* currentLine = nullptr;
    try {
        pending.emplace(collator);
        for (const std::string& line : section.Lines()) {
            currentLine = &line;
            const std::string_view key = KeyOfLine(line);
            const TDateTime when = ParseKey(line, locale);
            std::string pendingLine = FormatListDate(when, locale);
            pendingLine += '=';
            // The value comes from the lookup by the line's first 14
            // characters in this same reading, not from the line: a longer
            // hand-edited key finds no value, a repeated key its first one.
            pendingLine += HTMLentitiesDecode(section.ValueOf(key));
            pending->Add(std::move(pendingLine));
            if (IsDue(presentKey, line)) {
                result.dueFound = true;
                break;
            }
        }
    } catch (...) {
        result.failure = std::current_exception();
    }
    if (currentLine != nullptr) {
        result.currentReminderKey.emplace(KeyOfLine(*currentLine));
    }
    if (pending) {
        result.pendingLines = pending->TakeLines();
    }
    return result;
}

DueScanResult CheckReminderFile(const ReminderIni& reminderIni, const Clock& clock,
                                const LocaleValues& locale, const PendingLineCollator& collator) {
    const IniSection section = reminderIni.ReadSection(kRemindersSection);
    const std::string presentKey = PresentKey(clock);
    return ScanReminders(section, presentKey, locale, collator);
}

}  // namespace memvane

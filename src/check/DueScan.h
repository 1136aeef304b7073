#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/LocaleValues.h"
#include "check/PendingList.h"
#include "store/ReminderIni.h"

namespace memvane {

// An entry is due when the present key is not less than its whole line
// (key, "=", value), compared as unsigned bytes.
bool IsDue(std::string_view presentKey, std::string_view line);

// What one scan of section "Reminders" found.
struct DueScanResult {
    // The key to leave in CurrentReminderKey; empty optional when the section
    // had no entries (the field keeps what it held).
    std::optional<std::string> currentReminderKey;
    // A due entry was found (the scan stopped on it).
    bool dueFound = false;
    // The pending lines, "date=text" in the pending order, for the entries up
    // to and including the first due one (or up to the failing one).
    std::vector<std::string> pendingLines;
    // The conversion error that stopped the scan, if any.
    std::exception_ptr failure;
};

// Scans the lines of one reading of the section in file order against one
// present key. Never raises: a conversion error ends the scan and is kept
// in `failure`.
DueScanResult ScanReminders(const IniSection& section, std::string_view presentKey,
                            const LocaleValues& locale, const PendingLineCollator& collator);

}  // namespace memvane

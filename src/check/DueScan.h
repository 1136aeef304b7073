#pragma once

#include <cstddef>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/PendingLineCollator.h"
#include "check/PendingLines.h"
#include "store/Clock.h"
#include "store/DueLine.h"
#include "store/FileReadResult.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace memvane {

// A due entry as one reading of the file gave it.
struct DueEntry {
    // The first 14 characters of its line.
    std::string key;
    // The value a read of that key gives, as stored (encoded).
    std::string storedText;
    // How it repeats ("every week", or its rule's text); empty when it does
    // not.
    std::string repeat;
};

// What one scan of section "Reminders" found. dueFound and failure never
// come together.
struct DueScanResult {
    // The key to leave in CurrentReminderKey: the first 14 characters of the
    // first due line, of the failing line, or of the last line. Empty
    // optional when the section had no entries (the field keeps what it
    // held).
    std::optional<std::string> currentReminderKey;
    // A due entry was found (currentReminderKey is its key).
    bool dueFound = false;
    // When dueFound: the due entry's value as stored (encoded), as a read of
    // its key gives it in this same reading of the file.
    std::string dueValue;
    // When dueFound: how the due entry repeats, as DueEntry::repeat.
    std::string dueRepeat;
    // When dueFound: the due entries after the first due one, in file order.
    // They are found by comparing lines only, also past a line that could
    // not be listed: they do not change currentReminderKey.
    std::vector<DueEntry> laterDue;
    // The pending lines, "date=text" in the pending order, for every entry,
    // due or not, up to the first one whose key is no date and time or whose
    // text does not decode (that one and those after it are left out); each
    // with its entry's key (the first 14 characters of its line). Empty when
    // putting them in order failed (failure then tells why).
    PendingLines pendingLines;
    // The exception that stopped the scan: a conversion error (EConvertError)
    // from the key parse or the text decoding, or anything else that a step
    // raised (out of memory, say). The scan swallows nothing: the caller
    // rethrows it once it has handed out the lines gathered so far.
    std::exception_ptr failure;
    // What reading the reminder file found. When it is there but could not
    // be read (unreadable, not a regular file, or larger than
    // AtomicFile::kMaxSize), the scan found no entries and the file is left
    // untouched. Not a failure of the scan: the caller tells the user why
    // (ReminderIni::unreadableMessage).
    FileReadStatus fileStatus = FileReadStatus::Read;
    // The reading of section "Reminders" that the scan went through, for
    // the lookups that follow a run (is a reminder still filed?), so that a
    // run reads the file once. Empty when the file could not be read.
    IniSection reminders;

    bool failed() const { return static_cast<bool>(failure); }
    bool fileUnread() const {
        return fileStatus != FileReadStatus::Read && fileStatus != FileReadStatus::Missing;
    }
};

// Scans the lines of one reading of the section in file order against one
// present key: every line is parsed, formatted, decoded (its value looked up
// by its key in the same reading, a repeated key giving its first value) and
// listed, and the due ones are gathered. A line that cannot be listed ends
// the list; before the first due line it also ends the scan as a failure,
// after it the scan goes on gathering due entries. `repeat` is
// section "Repeat" of the same reading: the due and pending entries are told
// how they repeat from it. Raises nothing itself; an exception from a step
// ends the scan and is kept in `failure`.
DueScanResult scanReminders(const IniSection& section, std::string_view presentKey,
                            const LocaleValues& locale, const PendingLineCollator& collator,
                            const IniSection& repeat = IniSection());

// One due check over the reminder file: reads sections "Reminders" and
// "Repeat" in one reading, then takes the present key from the clock, then
// scans. Takes no lock.
DueScanResult checkReminderFile(const ReminderIni& reminderIni, const Clock& clock,
                                const LocaleValues& locale, const PendingLineCollator& collator);

}  // namespace memvane

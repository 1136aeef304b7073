#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/RepeatRule.h"

namespace memvane {

// The section of the reminder file that holds the rules of repeating
// reminders. Section "Reminders" holds each occurrence as a plain reminder,
// so a program that knows nothing of this section shows, alerts and deletes
// it all the same.
inline constexpr std::string_view kRepeatSection = "Repeat";

// A repeating reminder's entry in section "Repeat", under the reminder's
// key. Its value is the rule, then, separated by a blank, the times that
// differ from what the key says:
//
//   FREQ=WEEKLY;BYDAY=MO
//   FREQ=WEEKLY RECURRENCE-ID=20261221T090000
//   FREQ=DAILY;COUNT=5 DTSTART=20261207T090000 RECURRENCE-ID=20261209T090000
//
// RECURRENCE-ID is the scheduled local time of the occurrence that the
// reminder stands for: the key's own time unless the occurrence was
// snoozed, moved or filed at a later free second. DTSTART is the local time
// the series counts from, kept only for a rule with COUNT; without it the
// series goes on from the occurrence itself.
struct RepeatEntry {
    RepeatRule rule;
    // Keys ("yyyymmddhhnnss") of the two times.
    std::string occurrenceKey;
    std::string seriesStartKey;

    // The entry whose value is `value` under reminderKey; none when the rule
    // is not understood or a time is no valid key (such an entry repeats
    // nothing, and the next change keeps it as it stands).
    static std::optional<RepeatEntry> parse(std::string_view value, std::string_view reminderKey);
    // A new series from the occurrence scheduled at occurrenceKey.
    static RepeatEntry startingAt(RepeatRule rule, std::string_view occurrenceKey);
    // The value to store under reminderKey.
    std::string value(std::string_view reminderKey) const;

    // The occurrence that dismissing this one files: the first of the series
    // later than both this occurrence's scheduled time and presentKey. None
    // when the series has ended, or a fault when its rule cannot be
    // followed (it counts as ended then).
    SeriesSearch nextOccurrence(std::string_view presentKey) const;
    // The entry of that next occurrence.
    RepeatEntry advancedTo(std::string_view nextKey) const;
    // Why the series could not be followed over its next few occurrences,
    // each dismissed in turn: none when each is found within the budget
    // that any later search has, or the series ends before.
    std::optional<RuleFault> faultAhead() const;
};

}  // namespace memvane

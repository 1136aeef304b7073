#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace memvane {

// The moments that `memvane --add` and `--move` are given, turned into
// reminder keys in the local time zone (TZ as the C library reads it), and
// the date by which `--delete` and `--move` name a reminder. Each function
// gives either a result or, in `error`, what is wrong.

// What is wrong with a moment or a duration given on the command line. The
// kind and the text in question, so that the command line can say it in the
// user's language; english() says it in the source language.
struct ShellTimeError {
    enum class Kind {
        NotADateTime,      // `text` has neither form of --at
        NotAReminderDate,  // `text` names no reminder in any form --delete takes
        NotADate,          // `text` is the date part, which does not exist
        NotATimeOfDay,     // `text` has an hour, minute or second out of range
        SkippedByClocks,   // `text` is a local time that the clocks skip
        NotADuration,      // `text` has no form of --in
        OverHundredYears,  // `text` is a duration beyond 100 years
        PastYear9999,      // the moment lies past the last year a key holds
    };
    Kind kind = Kind::NotADateTime;
    std::string text;

    std::string english() const;
};

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", exactly so (two digits each
// but the four of the year, one blank, no zone): the key of that local
// date and time, seconds 0 when left out. None for a text of another shape,
// a date that does not exist (2025-02-30) or a time of day that the local
// zone skips (the hour lost when clocks go forward); a time that occurs
// twice when clocks go back gives its one key.
std::optional<std::string> keyOfLocalTime(std::string_view text, ShellTimeError& error);

// How `memvane --delete` and `--move` name a reminder: by its key, or by the
// minute that holds it, which names it when it is the only reminder of that
// minute.
struct ReminderName {
    // The key; its seconds are 00 for a minute.
    std::string key;
    bool wholeMinute = false;

    // Whether the reminder of a key (the first 14 characters of a line) is
    // the one named.
    bool names(std::string_view reminderKey) const;
};

// "YYYY-MM-DD HH:MM:SS" as `memvane --list` prints a reminder's date, the
// key "YYYYMMDDHHMMSS" as --add and --move print it, or "YYYY-MM-DD HH:MM"
// as --at takes it (the reminder of that minute). Names a reminder already
// filed, so no time zone is asked: a key that the local clocks skip may
// still stand in the file. None for a text of another shape, a date that
// does not exist or a time of day out of range.
std::optional<ReminderName> reminderNameOf(std::string_view text, ShellTimeError& error);

// "10m", "2h", "1d", "1h30m", "90s": one or more numbers, each followed by
// d, h, m or s, the units in that order and each at most once. The number of
// seconds; none for any other text or more than 100 years.
std::optional<long long> durationSeconds(std::string_view text, ShellTimeError& error);

// The key of the local time `seconds` after `now`; elapsed seconds, so an
// hour across a change of the clocks is an hour of real time. Never a key
// earlier than the present one, which a moment in the hour that the clocks
// repeat in autumn can have: the present key then. None past the year 9999.
std::optional<std::string> keyAfter(std::time_t now, long long seconds, ShellTimeError& error);

}  // namespace memvane

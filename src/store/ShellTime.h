#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace memvane {

// The moments that `memvane --add` and `--move` are given, turned into
// reminder keys in the local time zone (TZ as the C library reads it), and
// the date by which `--delete` and `--move` name a reminder. Each function
// gives either a result or, in `error`, a sentence saying what is wrong.

// "YYYY-MM-DD HH:MM" or "YYYY-MM-DD HH:MM:SS", exactly so (two digits each
// but the four of the year, one blank, no zone): the key of that local
// date and time, seconds 0 when left out. None for a text of another shape,
// a date that does not exist (2025-02-30) or a time of day that the local
// zone skips (the hour lost when clocks go forward); a time that occurs
// twice when clocks go back gives its one key.
std::optional<std::string> keyOfLocalTime(std::string_view text, std::string& error);

// "YYYY-MM-DD HH:MM:SS", exactly so, as `memvane --list` prints a reminder's
// date: the key with those fields. Names a reminder already filed, so no
// time zone is asked: a key that the local clocks skip may still stand in
// the file. None for a text of another shape, a date that does not exist or
// a time of day out of range.
std::optional<std::string> keyOfListedDate(std::string_view text, std::string& error);

// "10m", "2h", "1d", "1h30m", "90s": one or more numbers, each followed by
// d, h, m or s, the units in that order and each at most once. The number of
// seconds; none for any other text or more than 100 years.
std::optional<long long> durationSeconds(std::string_view text, std::string& error);

// The key of the local time `seconds` after `now`; elapsed seconds, so an
// hour across a change of the clocks is an hour of real time. Never a key
// earlier than the present one, which a moment in the hour that the clocks
// repeat in autumn can have: the present key then. None past the year 9999.
std::optional<std::string> keyAfter(std::time_t now, long long seconds, std::string& error);

}  // namespace memvane

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/DateTime.h"
#include "store/LocaleValues.h"

namespace memvane {

inline constexpr std::string_view kKeyFormat = "yyyymmddhhnnss";
inline constexpr std::string_view kListDateFormat = "yyyy-mm-dd hh:nn:ss am/pm";
inline constexpr std::string_view kCaptionDateFormat = "mmm d, yyyy h:nn:ss am/pm";

inline constexpr std::size_t kMaxFormattedLength = 256;

// Formats a date-time, reading the format from left to right. A run of one
// of the letters y, m, d, h, n, s (either case; "mM" is one run) is a field:
//   y, yy: year, last 2 digits    yyy or more: year, 4 digits
//   m: month                      mm: month, 2 digits
//   mmm or more: abbreviated month name of the locale
//   d: day                        dd or more: day, 2 digits
//   h: hour                       hh or more: hour, 2 digits
//   n: minute                     nn or more: minute, 2 digits
//   s: second                     ss or more: second, 2 digits
// "am/pm" in any letter case writes "am" for hours 0-11 and "pm" for 12-23,
// each letter in the case the format gives it. ":" writes the locale's time
// separator. Every other character, other letters included, is copied.
// An hour field uses the 12-hour clock (0 written 12, 13-23 as 1-11) when
// the first "a" after it, before any later hour field, begins "am/pm".
// The result is cut at kMaxFormattedLength bytes.
std::string formatDateTime(std::string_view format, DateTime value, const LocaleValues& locale);

// formatDateTime(kListDateFormat, value, locale), written straight from the
// fields: the due check formats every reminder's date on every run.
std::string formatListDate(DateTime value, const LocaleValues& locale);
// Appends formatListDate of the date-time of valid fields (isValidDateTime)
// to `out`, without a date-time in between: decoding an encoded date-time
// gives its fields back.
void appendListDate(std::string& out, const DateTimeFields& fields, const LocaleValues& locale);

}  // namespace memvane

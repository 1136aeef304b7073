#pragma once

#include <string>
#include <string_view>

#include "store/DateTime.h"
#include "store/LocaleValues.h"

namespace memvane {

inline constexpr std::string_view kKeyFormat = "yyyymmddhhnnss";
inline constexpr std::string_view kListDateFormat = "yyyy-mm-dd hh:nn:ss am/pm";
inline constexpr std::string_view kCaptionDateFormat = "mmm d, yyyy h:nn:ss am/pm";

// Formats a date-time with the tokens yyyy, mm, mmm, d, dd, h, hh, nn, ss,
// am/pm and ":"; every other character is copied. At most 256 characters.
std::string FormatDateTime(std::string_view format, TDateTime value, const LocaleValues& locale);

}  // namespace memvane

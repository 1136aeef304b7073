#pragma once

#include <string>
#include <string_view>

#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/LocaleValues.h"

namespace memvane {

inline constexpr std::size_t kReminderKeyLength = 14;

// "yyyymmddhhnnss" of a date-time.
std::string MakeKey(TDateTime value);

// The key of the present moment; milliseconds are dropped, never rounded.
std::string PresentKey(const Clock& clock);

// The date of the date picker's value with the time of day of the time
// picker's value.
std::string PickerKey(TDateTime datePickerValue, TDateTime timePickerValue);

// The first 14 characters of a section line (the whole line when shorter):
// the key as the reminder window and the due check take it.
std::string_view KeyOfLine(std::string_view line);

// Converts the key fields at the start of a line (key, "=", value) into a
// date-time: hour, minute, second, day, month, year, in that order. Raises
// EConvertError "'<field>' is not a valid integer value" or
// "''<y/m/d h:n:s.ms>'' is not a valid date and time".
TDateTime ParseKey(std::string_view line, const LocaleValues& locale);

}  // namespace memvane

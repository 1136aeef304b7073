#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/DateTimeFields.h"
#include "store/LocaleValues.h"

namespace memvane {

inline constexpr std::size_t kReminderKeyLength = 14;

// "yyyymmddhhnnss" of a date-time (the same text formatDateTime writes for
// kKeyFormat): the date-time rounded to the millisecond, milliseconds then
// left out.
std::string makeKey(DateTime value);

// The key of the present moment; milliseconds are dropped, never rounded
// (14:07:09.999 gives ...140709).
std::string presentMomentKey(const Clock& clock);

// The date of the date picker's value with the time of day of the time
// picker's value: whole days of the first (cut toward zero) plus the
// fraction of the second.
std::string pickerKey(DateTime datePickerValue, DateTime timePickerValue);

// The key of calendar fields, each within its range (year 1-9999): the
// fields are written as they are, milliseconds left out.
std::string keyOfFields(const DateTimeFields& fields);

// The first 14 characters of a section line (the whole line when shorter):
// the key as the reminder window and the due check take it.
std::string_view keyOfLine(std::string_view line);

// Converts the key fields at the start of a line (key, "=", value) into a
// date-time. The fields are converted with parseInt in the order hour (9-10),
// minute (11-12), second (13-14), day (7-8), month (5-6), year (1-4); a field
// past the end of the line takes what is there. Each value is taken as an
// unsigned 16-bit number. Raises EConvertError
// "'<field>' is not a valid integer value" for the first field that is no
// integer, or "''<y/m/d h:n:s.ms>'' is not a valid date and time" (locale
// separators, 65535 written "?") when the values form no valid date-time.
DateTime parseKey(std::string_view line, const LocaleValues& locale);
// The fields that parseKey encodes, with the same checks and errors; they
// form a valid date-time.
DateTimeFields parseKeyFields(std::string_view line, const LocaleValues& locale);

}  // namespace memvane

#pragma once

#include <cstdint>

namespace memvane {

// A local date and time as days since 30 December 1899; the fraction is the
// time of day. No time zone. The value runs on linearly before that day
// (-0.25 is 29 December 1899, 18:00), so encoding and decoding agree for
// every date from 1 January 0001 to 31 December 9999.
using TDateTime = double;

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;

struct DateTimeFields {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    friend bool operator==(const DateTimeFields&, const DateTimeFields&) = default;
};

// Breaks a date-time into calendar fields (proleptic Gregorian), rounded to
// the nearest millisecond; a time that rounds up to a full day moves to
// 00:00:00.000 of the next date. Values outside 1 January 0001 to
// 31 December 9999 23:59:59.999 are taken as the nearer end of that range,
// and a value that is not a number as 30 December 1899, so no input leads
// to fields the formatting cannot write.
DateTimeFields decodeDateTime(TDateTime value);

// True when the fields form a date and time that EncodeDateTime accepts:
// year 1-9999, month 1-12, day within the month, hour 0-23, minute and
// second 0-59, millisecond 0-999.
bool isValidDateTime(const DateTimeFields& fields);

// The number of days in a month of a year (February 29 in leap years);
// 0 for a month outside 1-12.
int daysInMonth(int year, int month);

// The date-time of valid fields; the caller checks IsValidDateTime first.
TDateTime encodeDateTime(const DateTimeFields& fields);

}  // namespace memvane

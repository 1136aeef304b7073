#pragma once

#include <cstdint>

namespace memvane {

// A local date and time as days since 30 December 1899; the fraction is the
// time of day. No time zone.
using TDateTime = double;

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
// 00:00:00.000 of the next date.
DateTimeFields DecodeDateTime(TDateTime value);

// True when the fields form a date and time that EncodeDateTime accepts:
// year 1-9999, month 1-12, day within the month, hour 0-23, minute and
// second 0-59, millisecond 0-999.
bool IsValidDateTime(const DateTimeFields& fields);

// The date-time of valid fields; the caller checks IsValidDateTime first.
TDateTime EncodeDateTime(const DateTimeFields& fields);

}  // namespace memvane

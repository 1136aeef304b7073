#pragma once

namespace memvane {

// A date and time broken into calendar fields (proleptic Gregorian).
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

// True when the fields form a date and time that encodeDateTime accepts:
// year 1-9999, month 1-12, day within the month, hour 0-23, minute and
// second 0-59, millisecond 0-999.
bool isValidDateTime(const DateTimeFields& fields);

// The number of days in a month of a year (February 29 in leap years);
// 0 for a month outside 1-12.
int daysInMonth(int year, int month);

}  // namespace memvane

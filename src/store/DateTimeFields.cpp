/*
 * Checks calendar fields against their ranges, with the day's upper limit taken from a month table
 * and the leap-year rule.
 */
#include "store/DateTimeFields.h"

namespace memvane {

namespace {

bool isLeapYear(int year) {
    // 1900 divides by 100 but not by 400, so it is a common year; 2000 is a leap year.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

}  // namespace

int daysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps month - 1 inside the table.
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDateTime(const DateTimeFields& fields) {
    return fields.year >= 1 && fields.year <= 9999 && fields.month >= 1 && fields.month <= 12 &&
           fields.day >= 1 && fields.day <= daysInMonth(fields.year, fields.month) &&
           fields.hour >= 0 && fields.hour <= 23 && fields.minute >= 0 && fields.minute <= 59 &&
           fields.second >= 0 && fields.second <= 59 && fields.millisecond >= 0 &&
           fields.millisecond <= 999;
}

}  // namespace memvane

/*
 * Converts between the day count and calendar fields. Decoding clamps and rounds the count to
 * whole milliseconds before it splits off the day, so a carry out of the time reaches the date
 * too. Encoding goes the other way. The two civil-date helpers are inverses and must keep the same
 * epoch offset and month formula.
 */
#include "store/DateTime.h"

#include <cmath>

namespace memvane {

namespace {

// Day numbers count from 1 March of year 0 in 400-year eras, so that the
// leap day ends each computational year (the civil-from-days method).
constexpr std::int64_t kDaysPerEra = 146'097;
// Days from 0000-03-01 to 1899-12-30.
constexpr std::int64_t kEpochOffset = 693'899;

// Rounds toward negative infinity, where plain division cuts toward zero. That keeps the remainder
// non-negative for dates before the epoch: -21,600,000 ms gives day -1 and 64,800,000 ms, which is
// 18:00.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Days from 1899-12-30 to a date.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t monthFromMarch = month > 2 ? month - 3 : month + 9;
    // The fraction gives the days before the month, counted from March: 0 for March, 31 for April,
    // 61 for May. January and February are months 10 and 11 of the year before.
    const std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * kDaysPerEra + dayOfEra - kEpochOffset;
}

void civilFromDays(std::int64_t days, DateTimeFields& fields) {
    days += kEpochOffset;
    const std::int64_t era = floorDiv(days, kDaysPerEra);
    const std::int64_t dayOfEra = days - era * kDaysPerEra;
    // Takes out the leap days so far before dividing by 365. The last term matters only on day
    // 146,096, the era's final leap day, which would otherwise land in year 400 instead of 399.
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    const std::int64_t month = monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9;
    fields.year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    fields.month = static_cast<int>(month);
    fields.day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
}

}  // namespace

DateTimeFields decodeDateTime(DateTime value) {
    // The supported range in days, as whole milliseconds.
    static const std::int64_t kFirstMs = daysFromCivil(1, 1, 1) * kMillisecondsPerDay;
    static const std::int64_t kLastMs = (daysFromCivil(9999, 12, 31) + 1) * kMillisecondsPerDay - 1;

    std::int64_t totalMs = 0;
    const double dayCount = value.days();
    // A NaN fails both range comparisons below and would reach llround, so it is kept out and
    // leaves the total at 0.
    if (!std::isnan(dayCount)) {
        // Clamp before rounding: llround of a value beyond 64 bits has no
        // defined result.
        const double scaled = dayCount * static_cast<double>(kMillisecondsPerDay);
        if (scaled <= static_cast<double>(kFirstMs)) {
            totalMs = kFirstMs;
        } else if (scaled >= static_cast<double>(kLastMs)) {
            totalMs = kLastMs;
        } else {
            totalMs = std::llround(scaled);
        }
    }

    const std::int64_t days = floorDiv(totalMs, kMillisecondsPerDay);
    std::int64_t msOfDay = totalMs - days * kMillisecondsPerDay;

    DateTimeFields fields;
    civilFromDays(days, fields);
    fields.hour = static_cast<int>(msOfDay / 3'600'000);
    msOfDay %= 3'600'000;
    fields.minute = static_cast<int>(msOfDay / 60'000);
    msOfDay %= 60'000;
    fields.second = static_cast<int>(msOfDay / 1'000);
    fields.millisecond = static_cast<int>(msOfDay % 1'000);
    return fields;
}

DateTime encodeDateTime(const DateTimeFields& fields) {
    const std::int64_t days = daysFromCivil(fields.year, fields.month, fields.day);
    const std::int64_t msOfDay = std::int64_t{fields.hour} * 3'600'000 +
                                 std::int64_t{fields.minute} * 60'000 +
                                 std::int64_t{fields.second} * 1'000 + fields.millisecond;
    // The time is added forward even when the day is negative: 29 December 1899, 18:00 is -1 +
    // 0.75 = -0.25.
    return DateTime::fromDays(static_cast<double>(days) +
                              static_cast<double>(msOfDay) /
                                  static_cast<double>(kMillisecondsPerDay));
}

}  // namespace memvane

#pragma once

#include <cmath>
#include <cstdint>

#include "store/DateTimeFields.h"

namespace memvane {

inline constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
inline constexpr double kSecondsPerDay = 86'400.0;

// A local date and time as days since 30 December 1899; the fraction is the
// time of day. No time zone. The value runs on linearly before that day
// (-0.25 is 29 December 1899, 18:00), so encoding and decoding agree for
// every date from 1 January 0001 to 31 December 9999. Keeping the day count
// as it is lets a moment travel unchanged between the clock, the pickers and
// the keys; only decoding rounds it to the millisecond.
class DateTime final {
public:
    // 30 December 1899, 00:00.
    constexpr DateTime() = default;

    static constexpr DateTime fromDays(double days) { return DateTime(days); }
    constexpr double days() const { return days_; }

    // The date alone: the whole days, cut toward zero, as a date picker
    // takes a value.
    DateTime date() const { return DateTime(std::trunc(days_)); }
    // The fraction of a day past the date, as a time picker takes a value
    // (negative before 30 December 1899, like the day count).
    double timeOfDay() const { return days_ - std::trunc(days_); }

    constexpr DateTime addDays(double days) const { return DateTime(days_ + days); }
    constexpr DateTime addSeconds(double seconds) const {
        return DateTime(days_ + seconds / kSecondsPerDay);
    }

    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    explicit constexpr DateTime(double days) : days_(days) {}

    double days_ = 0.0;
};

// Breaks a date-time into calendar fields (proleptic Gregorian), rounded to
// the nearest millisecond; a time that rounds up to a full day moves to
// 00:00:00.000 of the next date. Values outside 1 January 0001 to
// 31 December 9999 23:59:59.999 are taken as the nearer end of that range,
// and a value that is not a number as 30 December 1899, so no input leads
// to fields the formatting cannot write.
DateTimeFields decodeDateTime(DateTime value);

// The date-time of valid fields; the caller checks isValidDateTime first.
DateTime encodeDateTime(const DateTimeFields& fields);

}  // namespace memvane

/*
 * Turns the date, time and duration texts of the command line into reminder keys, or returns
 * nothing and fills `error`. A new moment goes through keyOfLocalTime, or through durationSeconds
 * and then keyAfter; the two that make keys ask the local time zone. A filed reminder is named
 * through reminderNameOf, which checks the calendar alone, and ReminderName::names then compares
 * keys. Dates are checked for shape, then day, then time of day, so `error` tells the first thing
 * wrong.
 */
#include "store/ShellTime.h"

#include <algorithm>
#include <cstddef>
#include <regex>

#include "store/DateTimeFields.h"
#include "store/ReminderKey.h"

namespace memvane {

namespace {

constexpr long long kSecondsInADay = 86400;
constexpr long long kMostDays = 36525;  // 100 years
constexpr int kLastYear = 9999;

// The key of a local time that the C library broke down (or that was
// checked to exist); its year lies within 1-9999.
std::string keyOfBrokenDownTime(const std::tm& time) {
    // tm counts years from 1900 and months from 0: 2027-01-05 arrives as tm_year 127 and tm_mon 0.
    return keyOfFields(DateTimeFields{.year = time.tm_year + 1900,
                                      .month = time.tm_mon + 1,
                                      .day = time.tm_mday,
                                      .hour = time.tm_hour,
                                      .minute = time.tm_min,
                                      .second = time.tm_sec});
}

// mktime normalises what does not exist (February 30 to March 2, a skipped
// 02:30 to 03:30); a moment exists when its fields come back unchanged.
bool exists(const std::tm& wanted) {
    std::tm normalised = wanted;
    // -1 lets mktime work out whether summer time applies; a fixed 0 would shift summer hours and
    // make them look skipped.
    normalised.tm_isdst = -1;
    std::mktime(&normalised);
    return normalised.tm_year == wanted.tm_year && normalised.tm_mon == wanted.tm_mon &&
           normalised.tm_mday == wanted.tm_mday && normalised.tm_hour == wanted.tm_hour &&
           normalised.tm_min == wanted.tm_min && normalised.tm_sec == wanted.tm_sec;
}

}  // namespace

std::string ShellTimeError::english() const {
    const std::string quoted = "'" + text + "'";
    switch (kind) {
        case Kind::NotADateTime:
            return quoted +
                   " is not a date and time of the form YYYY-MM-DD HH:MM or YYYY-MM-DD HH:MM:SS";
        case Kind::NotAReminderDate:
            return quoted +
                   " is not a date and time of the form YYYY-MM-DD HH:MM:SS as --list prints it, "
                   "YYYY-MM-DD HH:MM, or a key such as 20270105143000 as --add prints it";
        case Kind::NotADate:
            return quoted + " is not a date";
        case Kind::NotATimeOfDay:
            return quoted + " is not a time of day";
        case Kind::SkippedByClocks:
            return quoted + " does not exist in the local time zone (the clocks skip it)";
        case Kind::NotADuration:
            return quoted +
                   " is not a duration such as 10m, 2h, 1d or 1h30m (numbers with d, h, m or s)";
        case Kind::OverHundredYears:
            return quoted + " is more than 100 years";
        // keyAfter leaves `text` empty for this kind, so there is nothing to quote.
        case Kind::PastYear9999:
            return "the time lies past the year 9999";
    }
    return text;
}

std::optional<std::string> keyOfLocalTime(std::string_view text, ShellTimeError& error) {
    static const std::regex kShape(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2})(?::(\d{2}))?)");
    std::match_results<std::string_view::const_iterator> match;
    if (!std::regex_match(text.begin(), text.end(), match, kShape)) {
        error = {ShellTimeError::Kind::NotADateTime, std::string(text)};
        return std::nullopt;
    }
    // Seconds left out leave group 6 unmatched and count as 0; at most four digits reach stoi, so
    // it cannot overflow.
    const auto number = [&](std::size_t group) {
        return match[group].matched ? std::stoi(match[group].str()) : 0;
    };
    std::tm wanted{};
    wanted.tm_year = number(1) - 1900;
    wanted.tm_mon = number(2) - 1;
    wanted.tm_mday = number(3);
    wanted.tm_hour = number(4);
    wanted.tm_min = number(5);
    wanted.tm_sec = number(6);
    ::tzset();
    // The date is tried at noon, so that a time skipped around midnight is reported as
    // SkippedByClocks and not as a missing date.
    std::tm noon = wanted;
    noon.tm_hour = 12;
    noon.tm_min = 0;
    noon.tm_sec = 0;
    // 0000 fits the regex, so the year needs its own check; February 30 passes the bounds here and
    // fails in exists.
    if (number(1) < 1 || wanted.tm_mon < 0 || wanted.tm_mon > 11 || wanted.tm_mday < 1 ||
        !exists(noon)) {
        error = {ShellTimeError::Kind::NotADate,
                 match.str(1) + "-" + match.str(2) + "-" + match.str(3)};
        return std::nullopt;
    }
    // This must come before exists(wanted): mktime would carry 24:10 into the next day, and the
    // text would be reported as skipped by the clocks.
    if (wanted.tm_hour > 23 || wanted.tm_min > 59 || wanted.tm_sec > 59) {
        error = {ShellTimeError::Kind::NotATimeOfDay, std::string(text)};
        return std::nullopt;
    }
    if (!exists(wanted)) {
        error = {ShellTimeError::Kind::SkippedByClocks, std::string(text)};
        return std::nullopt;
    }
    return keyOfBrokenDownTime(wanted);
}

bool ReminderName::names(std::string_view reminderKey) const {
    // Drops the two digits of the seconds: for a whole minute, key 20270105143000 also names
    // 20270105143059.
    constexpr std::size_t kMinuteLength = kReminderKeyLength - 2;
    return wholeMinute ? reminderKey.size() == kReminderKeyLength &&
                             reminderKey.substr(0, kMinuteLength) ==
                                 std::string_view(key).substr(0, kMinuteLength)
                       : reminderKey == key;
}

std::optional<ReminderName> reminderNameOf(std::string_view text, ShellTimeError& error) {
    // As --list prints it, as --at takes it (no seconds), or the key itself.
    static const std::regex kDate(R"((\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2})(?::(\d{2}))?)");
    static const std::regex kKey(R"((\d{4})(\d{2})(\d{2})(\d{2})(\d{2})(\d{2}))");
    std::match_results<std::string_view::const_iterator> match;
    // Both patterns number their groups alike, year 1 to second 6, so the code below reads
    // whichever matched.
    if (!std::regex_match(text.begin(), text.end(), match, kDate) &&
        !std::regex_match(text.begin(), text.end(), match, kKey)) {
        error = {ShellTimeError::Kind::NotAReminderDate, std::string(text)};
        return std::nullopt;
    }
    const auto number = [&](std::size_t group) {
        return match[group].matched ? std::stoi(match[group].str()) : 0;
    };
    const DateTimeFields fields{.year = number(1),
                                .month = number(2),
                                .day = number(3),
                                .hour = number(4),
                                .minute = number(5),
                                .second = number(6)};
    if (fields.year < 1 || fields.month < 1 || fields.month > 12 || fields.day < 1 ||
        fields.day > daysInMonth(fields.year, fields.month)) {
        error = {ShellTimeError::Kind::NotADate,
                 match.str(1) + "-" + match.str(2) + "-" + match.str(3)};
        return std::nullopt;
    }
    if (fields.hour > 23 || fields.minute > 59 || fields.second > 59) {
        error = {ShellTimeError::Kind::NotATimeOfDay, std::string(text)};
        return std::nullopt;
    }
    // "2027-01-05 14:30" stands for the minute, while 14:30:00 or the 14 digits name that second
    // alone.
    return ReminderName{.key = keyOfFields(fields), .wholeMinute = !match[6].matched};
}

std::optional<long long> durationSeconds(std::string_view text, ShellTimeError& error) {
    static const std::regex kShape(
        R"((?:(\d{1,6})d)?(?:(\d{1,7})h)?(?:(\d{1,9})m)?(?:(\d{1,11})s)?)");
    std::match_results<std::string_view::const_iterator> match;
    // Every part of the pattern is optional, so it would match an empty text; that is refused
    // first.
    if (text.empty() || !std::regex_match(text.begin(), text.end(), match, kShape)) {
        error = {ShellTimeError::Kind::NotADuration, std::string(text)};
        return std::nullopt;
    }
    // Indexed by regex group; group 0 is the whole match and is not read. 1h30m gives 1 * 3600 +
    // 30 * 60 = 5400. The digit limits in the pattern keep the sum well within long long.
    constexpr long long kUnit[] = {0, kSecondsInADay, 3600, 60, 1};
    long long seconds = 0;
    for (std::size_t group = 1; group <= 4; ++group) {
        if (match[group].matched) {
            seconds += std::stoll(match[group].str()) * kUnit[group];
        }
    }
    // Exactly 36525d, 3155760000 seconds, still passes; one second more does not.
    if (seconds > kMostDays * kSecondsInADay) {
        error = {ShellTimeError::Kind::OverHundredYears, std::string(text)};
        return std::nullopt;
    }
    return seconds;
}

std::optional<std::string> keyAfter(std::time_t now, long long seconds, ShellTimeError& error) {
    const std::time_t then = now + static_cast<std::time_t>(seconds);
    std::tm fields{};
    // The floor for the result. If clocks go back from 03:00 to 02:00, 20m after the first 02:50
    // is 02:10, so the key of 02:50 is returned; keys are digits of equal length, so text order is
    // time order.
    std::tm present{};
    ::tzset();
    if (::localtime_r(&then, &fields) == nullptr || fields.tm_year + 1900 > kLastYear ||
        ::localtime_r(&now, &present) == nullptr) {
        error = {ShellTimeError::Kind::PastYear9999, {}};
        return std::nullopt;
    }
    // Keys are wall-clock times: when the clocks go back, a later moment can
    // have an earlier key. Such a key has passed already, and a reminder is
    // never filed into the past; the present key is due just as soon.
    return std::max(keyOfBrokenDownTime(fields), keyOfBrokenDownTime(present));
}

}  // namespace memvane

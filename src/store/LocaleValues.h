#pragma once

#include <array>
#include <string>

namespace memvane {

// The user's regional values that date formatting and the date error use.
// Default-constructed, it holds the fallbacks used when the system supplies
// nothing.
struct LocaleValues {
    std::array<std::string, 12> shortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string timeSeparator = ":";
    std::string dateSeparator = "/";
    std::string decimalSeparator = ".";

    friend bool operator==(const LocaleValues&, const LocaleValues&) = default;
};

// Reads the values of the process's current C locale (LC_TIME, LC_NUMERIC),
// after setlocale(LC_ALL, "") has been called by the application. Items the
// locale does not supply keep their fallbacks.
LocaleValues ReadSystemLocaleValues();

}  // namespace memvane

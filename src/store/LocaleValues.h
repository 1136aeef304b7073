#pragma once

#include <array>
#include <string>
#include <string_view>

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
// after setlocale(LC_ALL, "") has been called by the application. Month
// names come from the abbreviated month names (bytes in the locale's
// character set), the separators from the locale's time and date formats,
// the decimal separator from its radix character. Items the locale does not
// supply, or supplies in a form that is no separator, keep their fallbacks.
LocaleValues readSystemLocaleValues();

// The text between the hour and the minute of a strftime time format
// ("%H:%M:%S" gives ":", "%T" and "%R" give ":"). Empty when the format has
// no hour followed by other text, or when that text is no separator: a
// separator is 1 to 4 ASCII punctuation characters or blanks, never a
// letter, a digit or "%" (a format such as "%H時%M分" gives empty).
std::string timeSeparatorOfFormat(std::string_view timeFormat);

// The text between the first two fields of a strftime date format
// ("%d.%m.%Y" gives ".", "%D" gives "/", "%F" gives "-"); empty when there
// is none, by the same rule as timeSeparatorOfFormat.
std::string dateSeparatorOfFormat(std::string_view dateFormat);

}  // namespace memvane

/*
 * Turns date-times into text by two routes. The general one splits the value into calendar fields
 * once, then walks the format string, taking one token at a time: an am/pm mark, a time separator,
 * a run of field letters or a plain character. The other fills small templates with the fixed
 * layout of kListDateFormat, so a change to that format or to the hour and am/pm rules has to be
 * made in both. Nothing is kept between calls.
 */
#include "store/DateFormat.h"

#include <algorithm>

namespace memvane {

namespace {

constexpr std::string_view kAmPm = "am/pm";

char toLowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isFieldLetter(char lower) {
    return std::string_view("ymdhns").find(lower) != std::string_view::npos;
}

// The position must not lie past the end of the format, or the unsigned subtraction would wrap and
// let the loop read out of bounds.
bool startsWithAmPm(std::string_view format, std::size_t pos) {
    if (format.size() - pos < kAmPm.size()) {
        return false;
    }
    for (std::size_t i = 0; i < kAmPm.size(); ++i) {
        if (toLowerAscii(format[pos + i]) != kAmPm[i]) {
            return false;
        }
    }
    return true;
}

// Whether the hour field ending before `pos` is on the 12-hour clock.
bool usesTwelveHourClock(std::string_view format, std::size_t pos) {
    // The first h or a decides, and the scan goes no further. In "h am/pm hh" the first hour field
    // meets am/pm and the second meets nothing, so at 15:00 they give 3 and 15.
    for (; pos < format.size(); ++pos) {
        const char lower = toLowerAscii(format[pos]);
        if (lower == 'h') {
            return false;
        }
        if (lower == 'a') {
            return startsWithAmPm(format, pos);
        }
    }
    return false;
}

// Appends a non-negative number, zero-padded to at least `width` digits.
void appendNumber(std::string& out, int value, std::size_t width) {
    char digits[12];
    std::size_t count = 0;
    auto rest = static_cast<unsigned>(std::max(value, 0));
    // Digits come out lowest first and are reversed at the end: 7 at width 2 is stored as 7, 0 and
    // written as 07. The loop runs at least once, so zero still gets a digit.
    do {
        digits[count++] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    for (; count < width; ++count) {
        digits[count] = '0';
    }
    while (count > 0) {
        out += digits[--count];
    }
}

// Writes a number from 0 to 10^width - 1 as exactly `width` digits.
void writeDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

}  // namespace

std::string formatDateTime(std::string_view format, DateTime value, const LocaleValues& locale) {
    const DateTimeFields fields = decodeDateTime(value);
    std::string out;
    out.reserve(std::min(format.size() + 16, kMaxFormattedLength));

    std::size_t pos = 0;
    while (pos < format.size() && out.size() < kMaxFormattedLength) {
        const char c = format[pos];
        const char lower = toLowerAscii(c);
        // Must come before the plain-character branch, which would copy the a and leave the m to
        // be read as a month.
        if (lower == 'a' && startsWithAmPm(format, pos)) {
            // "am" takes the case of the format's "am", "pm" that of its "pm".
            const std::size_t from = fields.hour < 12 ? pos : pos + 3;
            out += format[from];
            out += format[from + 1];
            pos += kAmPm.size();
            continue;
        }
        if (c == ':') {
            out += locale.timeSeparator;
            ++pos;
            continue;
        }
        if (!isFieldLetter(lower)) {
            out += c;
            ++pos;
            continue;
        }

        std::size_t run = 1;
        while (pos + run < format.size() && toLowerAscii(format[pos + run]) == lower) {
            ++run;
        }
        // Moved past the run before the switch, because usesTwelveHourClock has to start after
        // this hour field; starting on it, it would meet the field's own h and answer no.
        pos += run;
        const std::size_t width = run >= 2 ? 2 : 1;
        switch (lower) {
            case 'y':
                if (run >= 3) {
                    appendNumber(out, fields.year, 4);
                } else {
                    appendNumber(out, fields.year % 100, 2);
                }
                break;
            case 'm':
                if (run >= 3) {
                    out += locale.shortMonthNames[static_cast<std::size_t>(fields.month - 1)];
                } else {
                    appendNumber(out, fields.month, width);
                }
                break;
            case 'd':
                appendNumber(out, fields.day, width);
                break;
            case 'h': {
                int hour = fields.hour;
                if (usesTwelveHourClock(format, pos)) {
                    hour %= 12;
                    if (hour == 0) {
                        hour = 12;
                    }
                }
                appendNumber(out, hour, width);
                break;
            }
            case 'n':
                appendNumber(out, fields.minute, width);
                break;
            default:  // 's'
                appendNumber(out, fields.second, width);
                break;
        }
    }
    // The loop checks the length only between tokens, so the last one appended may have run over.
    if (out.size() > kMaxFormattedLength) {
        out.resize(kMaxFormattedLength);
    }
    return out;
}

std::string formatListDate(DateTime value, const LocaleValues& locale) {
    std::string out;
    appendListDate(out, decodeDateTime(value), locale);
    return out;
}

void appendListDate(std::string& out, const DateTimeFields& fields, const LocaleValues& locale) {
    int hour = fields.hour % 12;
    if (hour == 0) {
        hour = 12;
    }
    // "yyyy-mm-dd hh", separator, "nn", separator, "ss am". Valid fields
    // have a year within 1 to 9999: four digits.
    const std::size_t start = out.size();
    char date[] = "yyyy-mm-dd hh";
    writeDigits(date, fields.year, 4);
    writeDigits(date + 5, fields.month, 2);
    writeDigits(date + 8, fields.day, 2);
    writeDigits(date + 11, hour, 2);
    char minute[2];
    writeDigits(minute, fields.minute, 2);
    char second[] = "ss am";
    writeDigits(second, fields.second, 2);
    second[3] = fields.hour >= 12 ? 'p' : 'a';
    // The lengths are given because date and second end in a zero byte that must not be copied,
    // and minute has none at all.
    out.append(date, 13);
    out += locale.timeSeparator;
    out.append(minute, 2);
    out += locale.timeSeparator;
    out.append(second, 5);
    // Cut where formatDateTime cuts; the system's separators are far too
    // short to get there.
    if (out.size() - start > kMaxFormattedLength) {
        // Text that was in the string before the call is not counted and stays.
        out.resize(start + kMaxFormattedLength);
    }
}

}  // namespace memvane

/*
 * Converts between date-times and the 14-digit text keys that begin a reminder line. Writing ends
 * in keyOfFields, which takes calendar fields directly or, through makeKey, the decoded fields of
 * a DateTime. Reading takes one of two paths: a line that starts with 14 digits is read by
 * position, other lines go field by field through parseInt. Both paths meet in one validity check
 * before the fields are returned or encoded.
 */
#include "store/ReminderKey.h"

#include <cstdint>

#include "store/EConvertError.h"
#include "store/IntConversion.h"

namespace memvane {

namespace {

// Fills from the last digit back, so 7 at width 2 becomes "07". Needs a value of zero or more;
// digits beyond the width are lost, 123 at width 2 giving "23".
void putDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// Characters `first` to `last` (from 1) of the line, or what of them there is.
std::string_view field(std::string_view line, std::size_t first, std::size_t last) {
    // substr throws when its start lies past the end, so a field that begins beyond the line
    // becomes empty here; one that is cut short is clamped by substr.
    if (first > line.size()) {
        return {};
    }
    return line.substr(first - 1, last - first + 1);
}

int fieldValue(std::string_view line, std::size_t first, std::size_t last) {
    const std::int32_t value = parseInt(field(line, first, last));
    // Keeps the low 16 bits, so -1 becomes 65535, which appendValue shows as "?".
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
}

void appendValue(std::string& out, int value) {
    if (value == 0xFFFF) {
        out += '?';
        return;
    }
    out += std::to_string(value);
}

[[noreturn]] void throwInvalidDate(const DateTimeFields& fields, const LocaleValues& locale) {
    std::string text = "''";
    appendValue(text, fields.year);
    text += locale.dateSeparator;
    appendValue(text, fields.month);
    text += locale.dateSeparator;
    appendValue(text, fields.day);
    text += ' ';
    appendValue(text, fields.hour);
    text += locale.timeSeparator;
    appendValue(text, fields.minute);
    text += locale.timeSeparator;
    appendValue(text, fields.second);
    text += locale.decimalSeparator;
    appendValue(text, fields.millisecond);
    text += "'' is not a valid date and time";
    throw EConvertError(text);
}

// Whether the line begins with 14 decimal digits.
bool isDigitKey(std::string_view line) {
    if (line.size() < kReminderKeyLength) {
        return false;
    }
    for (std::size_t i = 0; i < kReminderKeyLength; ++i) {
        if (line[i] < '0' || line[i] > '9') {
            return false;
        }
    }
    return true;
}

// Here `first` counts from 0, unlike in field. There is no check of length or characters, so
// isDigitKey must have accepted the line first.
int digitsValue(std::string_view line, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        value = value * 10 + (line[i] - '0');
    }
    return value;
}

}  // namespace

// Every field within its range fills exactly its width of the key.
std::string keyOfFields(const DateTimeFields& fields) {
    char key[kReminderKeyLength];
    putDigits(key, fields.year, 4);
    putDigits(key + 4, fields.month, 2);
    putDigits(key + 6, fields.day, 2);
    putDigits(key + 8, fields.hour, 2);
    putDigits(key + 10, fields.minute, 2);
    putDigits(key + 12, fields.second, 2);
    // The buffer has no terminating zero, so the length has to be passed.
    return std::string(key, kReminderKeyLength);
}

std::string makeKey(DateTime value) {
    return keyOfFields(decodeDateTime(value));
}

std::string presentMomentKey(const Clock& clock) {
    // The clock gives whole milliseconds, which decoding keeps exactly; the
    // key then leaves them out, so 09.999 stays in second 09.
    return makeKey(clock.now());
}

std::string pickerKey(DateTime datePickerValue, DateTime timePickerValue) {
    return makeKey(datePickerValue.date().addDays(timePickerValue.timeOfDay()));
}

std::string_view keyOfLine(std::string_view line) {
    // The result is a view into the caller's characters and must not outlive them.
    return line.substr(0, kReminderKeyLength);
}

DateTimeFields parseKeyFields(std::string_view line, const LocaleValues& locale) {
    DateTimeFields fields;
    // The key holds no milliseconds, but the error text prints this field.
    fields.millisecond = 0;
    if (isDigitKey(line)) {
        // Plain decimal fields, which parseInt reads to the same numbers:
        // every key the program writes takes this way.
        fields.year = digitsValue(line, 0, 4);
        fields.month = digitsValue(line, 4, 2);
        fields.day = digitsValue(line, 6, 2);
        fields.hour = digitsValue(line, 8, 2);
        fields.minute = digitsValue(line, 10, 2);
        fields.second = digitsValue(line, 12, 2);
    } else {
        fields.hour = fieldValue(line, 9, 10);
        fields.minute = fieldValue(line, 11, 12);
        fields.second = fieldValue(line, 13, 14);
        fields.day = fieldValue(line, 7, 8);
        fields.month = fieldValue(line, 5, 6);
        fields.year = fieldValue(line, 1, 4);
    }
    // Needed after the digit path too: 20260230090000 is all digits, yet names 30 February.
    if (!isValidDateTime(fields)) {
        throwInvalidDate(fields, locale);
    }
    return fields;
}

DateTime parseKey(std::string_view line, const LocaleValues& locale) {
    return encodeDateTime(parseKeyFields(line, locale));
}

}  // namespace memvane

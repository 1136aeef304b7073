#include "store/ReminderKey.h"

#include <cmath>
#include <cstdint>

#include "store/Errors.h"
#include "store/IntConversion.h"

namespace memvane {

namespace {

void PutDigits(char* out, int value, int width) {
    for (int i = width - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
}

// The key of decoded fields. DecodeDateTime keeps every field within its
// width, so this writes exactly what the key format gives.
std::string KeyOfFields(const DateTimeFields& fields) {
    char key[kReminderKeyLength];
    PutDigits(key, fields.year, 4);
    PutDigits(key + 4, fields.month, 2);
    PutDigits(key + 6, fields.day, 2);
    PutDigits(key + 8, fields.hour, 2);
    PutDigits(key + 10, fields.minute, 2);
    PutDigits(key + 12, fields.second, 2);
    return std::string(key, kReminderKeyLength);
}

// Characters `first` to `last` (from 1) of the line, or what of them there is.
std::string_view Field(std::string_view line, std::size_t first, std::size_t last) {
    if (first > line.size()) {
        return {};
    }
    return line.substr(first - 1, last - first + 1);
}

int FieldValue(std::string_view line, std::size_t first, std::size_t last) {
    const std::int32_t value = parseInt(Field(line, first, last));
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value));
}

void AppendValue(std::string& out, int value) {
    if (value == 0xFFFF) {
        out += '?';
        return;
    }
    out += std::to_string(value);
}

[[noreturn]] void ThrowInvalidDate(const DateTimeFields& fields, const LocaleValues& locale) {
    std::string text = "''";
    AppendValue(text, fields.year);
    text += locale.dateSeparator;
    AppendValue(text, fields.month);
    text += locale.dateSeparator;
    AppendValue(text, fields.day);
    text += ' ';
    AppendValue(text, fields.hour);
    text += locale.timeSeparator;
    AppendValue(text, fields.minute);
    text += locale.timeSeparator;
    AppendValue(text, fields.second);
    text += locale.decimalSeparator;
    AppendValue(text, fields.millisecond);
    text += "'' is not a valid date and time";
    throw EConvertError(text);
}

// Whether the line begins with 14 decimal digits.
bool IsDigitKey(std::string_view line) {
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

int DigitsValue(std::string_view line, std::size_t first, std::size_t count) {
    int value = 0;
    for (std::size_t i = first; i < first + count; ++i) {
        value = value * 10 + (line[i] - '0');
    }
    return value;
}

}  // namespace

std::string MakeKey(TDateTime value) {
    return KeyOfFields(DecodeDateTime(value));
}

std::string PresentKey(const Clock& clock) {
    // The clock gives whole milliseconds, which decoding keeps exactly; the
    // key then leaves them out, so 09.999 stays in second 09.
    return MakeKey(clock.Now());
}

std::string PickerKey(TDateTime datePickerValue, TDateTime timePickerValue) {
    const double timeOfDay = timePickerValue - std::trunc(timePickerValue);
    return MakeKey(std::trunc(datePickerValue) + timeOfDay);
}

std::string_view KeyOfLine(std::string_view line) {
    return line.substr(0, kReminderKeyLength);
}

DateTimeFields ParseKeyFields(std::string_view line, const LocaleValues& locale) {
    DateTimeFields fields;
    fields.millisecond = 0;
    if (IsDigitKey(line)) {
        // Plain decimal fields, which parseInt reads to the same numbers:
        // every key the program writes takes this way.
        fields.year = DigitsValue(line, 0, 4);
        fields.month = DigitsValue(line, 4, 2);
        fields.day = DigitsValue(line, 6, 2);
        fields.hour = DigitsValue(line, 8, 2);
        fields.minute = DigitsValue(line, 10, 2);
        fields.second = DigitsValue(line, 12, 2);
    } else {
        fields.hour = FieldValue(line, 9, 10);
        fields.minute = FieldValue(line, 11, 12);
        fields.second = FieldValue(line, 13, 14);
        fields.day = FieldValue(line, 7, 8);
        fields.month = FieldValue(line, 5, 6);
        fields.year = FieldValue(line, 1, 4);
    }
    if (!IsValidDateTime(fields)) {
        ThrowInvalidDate(fields, locale);
    }
    return fields;
}

TDateTime ParseKey(std::string_view line, const LocaleValues& locale) {
    return EncodeDateTime(ParseKeyFields(line, locale));
}

}  // namespace memvane

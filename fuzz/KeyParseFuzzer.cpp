// The integer conversion and the key parse on arbitrary text: they return a
// value or raise a conversion error, nothing else. The integer conversion
// agrees with a plain reading of its rule; a key of 14 digits that forms a
// valid date and time parses, and its date-time makes the same key again.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "store/DateTime.h"
#include "store/EConvertError.h"
#include "store/IntConversion.h"
#include "store/LocaleValues.h"
#include "store/ReminderKey.h"

namespace {

// Ends the process when a check fails, which libFuzzer reports as a crash together with the input.
// As it aborts and does not throw, a failed check inside a try block can't be mistaken for a
// conversion error.
void expect(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "KeyParseFuzzer: %s\n", what);
        std::abort();
    }
}

bool isDigits(std::string_view text, bool hex) {
    for (const char c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(hex && letter)) {
            return false;
        }
    }
    // Empty text is no number, so a lone "-", "$" or "0x" is refused once its prefix is removed.
    return !text.empty();
}

// Blanks, then a signed decimal number of -2^31..2^31-1, or a hexadecimal
// 32-bit pattern after "$", "x", "X", "0x" or "0X", to the end of the text.
std::optional<std::int32_t> referenceStrToInt(std::string_view text) {
    // For text of blanks alone the search gives npos; the minimum turns that into the full length
    // and leaves an empty text.
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool hex = false;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        hex = true;
        text.remove_prefix(2);
    } else if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        hex = true;
        text.remove_prefix(1);
    }
    bool negative = false;
    // A sign counts only before decimal digits: "-$5" loses its minus here and then fails on the
    // "$".
    if (!hex && (text.starts_with('+') || text.starts_with('-'))) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!isDigits(text, hex)) {
        return std::nullopt;
    }
    // Leading zeros must not count towards the length limit below. One character is kept, so "000"
    // becomes "0"; the text is not empty here, so size() - 1 can't wrap.
    text.remove_prefix(std::min(text.find_first_not_of('0'), text.size() - 1));
    // At most ten decimal or eight hexadecimal digits remain, which stoll can always hold in a
    // long long.
    if (text.size() > (hex ? 8U : 10U)) {
        return std::nullopt;
    }
    const long long value = std::stoll(std::string(text), nullptr, hex ? 16 : 10);
    if (hex) {
        // The pattern is reinterpreted as signed: "$FFFFFFFF" gives -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    // Negating in 64 bits lets "-2147483648" through while "2147483648" is refused.
    const long long signedValue = negative ? -value : value;
    if (signedValue < INT32_MIN || signedValue > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(signedValue);
}

void checkStrToInt(std::string_view text) {
    const std::optional<std::int32_t> expected = referenceStrToInt(text);
    try {
        const std::int32_t value = memvane::parseInt(text);
        expect(expected.has_value() && *expected == value, "parseInt accepted or misread a text");
    } catch (const memvane::EConvertError& error) {
        expect(!expected.has_value(), "parseInt refused a number");
        // what() ends at a zero byte, which a hand-edited file may hold.
        const std::string message = "'" + std::string(text) + "' is not a valid integer value";
        expect(std::string_view(error.what()) == message.c_str(),
               "parseInt raised another message");
    }
}

bool isValidKey(std::string_view key) {
    // Only the first 14 characters are judged, so a longer line may follow them with anything. The
    // length is tested first, and the digit test keeps stoi from throwing in the fields below.
    if (key.size() < memvane::kReminderKeyLength ||
        !isDigits(key.substr(0, memvane::kReminderKeyLength), false)) {
        return false;
    }
    const auto field = [&](std::size_t from, std::size_t length) {
        return std::stoi(std::string(key.substr(from, length)));
    };
    const int year = field(0, 4);
    const int month = field(4, 2);
    // The month is known to be 1 to 12 before daysInMonth is asked. A key starting 20240229 passes
    // this test, one starting 20230229 does not.
    return year >= 1 && month >= 1 && month <= 12 && field(6, 2) >= 1 &&
           field(6, 2) <= memvane::daysInMonth(year, month) && field(8, 2) < 24 &&
           field(10, 2) < 60 && field(12, 2) < 60;
}

void checkParseKey(std::string_view line, const memvane::LocaleValues& locale) {
    // Other lines may parse or raise a conversion error, and no value is demanded of them. For 14
    // digits the outcome must match isValidKey both ways.
    const bool fourteenDigits = line.size() >= memvane::kReminderKeyLength &&
                                isDigits(line.substr(0, memvane::kReminderKeyLength), false);
    try {
        const memvane::DateTime value = memvane::parseKey(line, locale);
        if (fourteenDigits) {
            expect(isValidKey(line), "a key of 14 digits that is no valid date parsed");
            expect(memvane::makeKey(value) == line.substr(0, memvane::kReminderKeyLength),
                   "the parsed key does not make the same key again");
        }
    } catch (const memvane::EConvertError&) {
        expect(!isValidKey(line), "a valid key did not parse");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    memvane::LocaleValues locale;
    // isValidKey knows nothing of the locale, so odd separators must not change whether a key of
    // 14 digits parses.
    if (input.ConsumeBool()) {
        locale.dateSeparator = input.ConsumeRandomLengthString(4);
        locale.timeSeparator = input.ConsumeRandomLengthString(4);
        locale.decimalSeparator = input.ConsumeRandomLengthString(4);
    }
    const std::string text = input.ConsumeRemainingBytesAsString();
    checkStrToInt(text);
    checkParseKey(text, locale);
    return 0;
}

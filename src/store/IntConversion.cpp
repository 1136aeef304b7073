/*
 * Turns text into a 32-bit integer along one of two paths, hexadecimal or decimal, chosen by the
 * prefix after the leading spaces. Both paths gather digits in a 64-bit value and compare it with
 * a limit after each digit, so a long input is refused before the sum can wrap. Every refusal goes
 * through one throwing helper, which receives the whole original text, leading spaces included.
 */
#include "store/IntConversion.h"

#include <string>

#include "store/EConvertError.h"

namespace memvane {

namespace {

// The quotes and fixed words take 31 characters, so the 32 reserved beyond the text spare the
// string from growing.
[[noreturn]] void throwNotAnInteger(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += "' is not a valid integer value";
    throw EConvertError(message);
}

int hexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    // Callers must test for a negative result before casting to unsigned, where -1 would become a
    // huge digit.
    return -1;
}

}  // namespace

std::int32_t parseInt(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    const std::string_view rest = text.substr(pos);

    std::size_t hexStart = 0;
    if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        hexStart = 1;
    } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hexStart = 2;
    }

    if (hexStart != 0) {
        const std::string_view digits = rest.substr(hexStart);
        if (digits.empty()) {
            throwNotAnInteger(text);
        }
        std::uint64_t value = 0;
        for (const char c : digits) {
            const int digit = hexDigitValue(c);
            if (digit < 0) {
                throwNotAnInteger(text);
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            // Leading zeros cost nothing, since the value is limited and not the digit count.
            if (value > 0xFFFF'FFFFu) {
                throwNotAnInteger(text);
            }
        }
        // "$80000000" passes through unsigned 2147483648 and becomes -2147483648.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    std::string_view digits = rest;
    if (!digits.empty() && (digits[0] == '+' || digits[0] == '-')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        throwNotAnInteger(text);
    }
    // The magnitude of the most negative value is one more than the largest.
    const std::uint64_t limit = negative ? 0x8000'0000u : 0x7FFF'FFFFu;
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            throwNotAnInteger(text);
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        if (value > limit) {
            throwNotAnInteger(text);
        }
    }
    // Negated in 64 bits, because the magnitude 2147483648 of the lowest value does not fit a
    // positive 32-bit integer.
    const auto magnitude = static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

}  // namespace memvane

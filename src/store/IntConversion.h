#pragma once

#include <cstdint>
#include <string_view>

namespace memvane {

// Converts a text to an integer: leading blanks (spaces only), then either
// an optional "+" or "-" and decimal digits, or (without a sign) "$", "x",
// "X", "0x" or "0X" and hexadecimal digits, to the end of the text. At least
// one digit is needed, so "", "-", "$" and "0x" fail, and so do "-0x1" and
// "+$1" (a sign takes decimal digits only) and "5 " (nothing may follow).
// Decimal values must fit -2147483648..2147483647. Hexadecimal values are
// 32-bit patterns: up to FFFFFFFF, read as two's complement ("$FFFFFFFF" is
// -1), the way stored files have always been read. Anything else raises
// EConvertError "'<whole text>' is not a valid integer value".
std::int32_t parseInt(std::string_view text);

}  // namespace memvane

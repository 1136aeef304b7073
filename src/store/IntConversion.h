#pragma once

#include <cstdint>
#include <string_view>

namespace memvane {

// Leading blanks, then an optional sign and decimal digits, or "$", "x",
// "X", "0x", "0X" and hexadecimal digits, to the end of the text. Anything
// else, and a value beyond 32 bits, raises EConvertError
// "'<text>' is not a valid integer value".
std::int32_t StrToInt(std::string_view text);

}  // namespace memvane

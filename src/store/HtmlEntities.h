#pragma once

#include <string>
#include <string_view>

namespace memvane {

// Text (8-bit bytes) to the one-line stored form: the bytes 32-122 except
// "&" and "=" stay, every other byte becomes "&#<decimal>;".
std::string HTMLentitiesEncode(std::string_view text);

// The stored form back to text. "&#" with a ";" one, two or three characters
// later is a reference; its digits go through parseInt (EConvertError when
// they are no number) and the value modulo 256 is the byte.
std::string HTMLentitiesDecode(std::string_view encoded);
// HTMLentitiesDecode appended to `out`. On an error `out` may hold part of
// the text.
void appendHTMLentitiesDecoded(std::string& out, std::string_view encoded);

}  // namespace memvane

#pragma once

#include <string>
#include <string_view>

namespace memvane {

// The stored form of a text that the user typed (UTF-8): line breaks of
// every kind (LF, CR LF, and the Unicode line and paragraph separators that
// a text document may hold) written CR LF as in files from Windows, the text
// as 8-bit bytes (Windows-1252 when every character has a byte there and
// those bytes are no UTF-8, UTF-8 otherwise: utf8ToStoredText), every
// leading and trailing byte of code 32 or below removed, then entity-encoded.
std::string storedTextOfTyped(std::string_view typedUtf8);

// The text of a stored value as the user sees it, in UTF-8: decoded
// (EConvertError when a character reference is no number), read as UTF-8 or,
// failing that, as Windows-1252, with CR LF, CR and LF each one line break
// ("\n").
std::string typedTextOfStored(std::string_view stored);

}  // namespace memvane

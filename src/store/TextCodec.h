#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace memvane {

// Reminder texts are 8-bit strings. Files written on Windows hold
// Windows-1252 bytes, this system writes Windows-1252 where it can and UTF-8
// otherwise (utf8ToStoredText). Valid UTF-8 comes back unchanged, anything else is
// read as Windows-1252 and returned as UTF-8.
std::string storedTextToUtf8(std::string_view bytes);

// The start of storedTextToUtf8(bytes): the first maxBytes bytes at most, cut at
// a character boundary, read as the whole text is read (as UTF-8 only when
// all of it is valid UTF-8). Converts no more than that start, for views
// that show only the beginning of a text that may be megabytes long.
std::string storedTextPrefixToUtf8(std::string_view bytes, std::size_t maxBytes);

// The bytes that store a UTF-8 text so that the Windows version shows it
// and storedTextToUtf8 gives it back exactly: its Windows-1252 bytes when every
// character has one and those bytes do not read as UTF-8 themselves (a typed
// "Ã©" is C3 A9 in Windows-1252, which would read back as "é"); the UTF-8
// bytes otherwise.
std::string utf8ToStoredText(std::string_view utf8);

// How a reminder file's bytes hold its text: 8-bit bytes, or UTF-16 with a
// byte-order mark as a Windows editor saves "Unicode".
enum class FileTextEncoding { Bytes, Utf16Le, Utf16Be };

// Told by the byte-order mark at the start.
FileTextEncoding encodingOfFileBytes(std::string_view bytes);
// The UTF-16 bytes (byte-order mark included) as UTF-8 (the mark becomes
// the UTF-8 one); nothing when they are no well-formed UTF-16.
std::optional<std::string> utf16ToUtf8(std::string_view bytes, FileTextEncoding encoding);
// The way back; nothing when the text is no well-formed UTF-8.
std::optional<std::string> utf8ToUtf16(std::string_view text, FileTextEncoding encoding);

}  // namespace memvane

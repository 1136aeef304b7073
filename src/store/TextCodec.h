#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace memvane {

// Reminder texts are 8-bit strings. This system writes them as UTF-8; files
// written on Windows hold Windows-1252 bytes. Valid UTF-8 comes back
// unchanged, anything else is read as Windows-1252 and returned as UTF-8.
std::string AnsiToUtf8(std::string_view bytes);

// The start of AnsiToUtf8(bytes): the first maxBytes bytes at most, cut at
// a character boundary, read as the whole text is read (as UTF-8 only when
// all of it is valid UTF-8). Converts no more than that start, for views
// that show only the beginning of a text that may be megabytes long.
std::string AnsiToUtf8Prefix(std::string_view bytes, std::size_t maxBytes);

}  // namespace memvane

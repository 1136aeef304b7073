#pragma once

#include <string>
#include <string_view>

namespace memvane {

// Reminder texts are 8-bit strings. This system writes them as UTF-8; files
// written on Windows hold Windows-1252 bytes. Valid UTF-8 comes back
// unchanged, anything else is read as Windows-1252 and returned as UTF-8.
std::string AnsiToUtf8(std::string_view bytes);

}  // namespace memvane

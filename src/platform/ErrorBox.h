#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace memvane {

// The text of the error box for an exception's message: the message with a
// "." appended, unless it is empty or its last character has a code of 46
// ("." itself) or less.
std::string ErrorBoxText(std::string_view message);

// The modal error box: caption "Memvane", the critical icon, one OK button.
// Blocks the other windows while it is open and gives the focus back to the
// window and control that had it.
void ShowErrorBox(const QString& text);

}  // namespace memvane

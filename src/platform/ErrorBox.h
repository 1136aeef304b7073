#pragma once

#include <QString>
#include <string>
#include <string_view>

class QObject;
class QWidget;

namespace memvane {

// The text of the error box for an exception's message: the message with a
// "." appended, unless it is empty or its last character has a code of 46
// ("." itself) or less.
std::string errorBoxText(std::string_view message);

// The window an error raised by `source` (a widget, or an object a widget
// owns, such as a window's timer) is shown above: the source's window while
// it is shown, otherwise the active window; null when no window is shown.
QWidget* errorBoxOwner(const QObject* source);

// The modal error box: the program's name as caption, the critical icon,
// one OK button that Enter and Escape press. Opens above `owner` (null:
// above every window), takes the focus, blocks the other windows while it
// is open and gives the focus back to the window and control that had it.
void showErrorBox(const QString& text, QWidget* owner);

}  // namespace memvane

#pragma once

namespace memvane {

// Screen readers announce a window by its role and its name. Qt gives a
// top-level window made of a plain QWidget the role of a client area (AT-SPI
// "filler"), which is not announced as a window at all. From this call on,
// such a window has the role of a window; its name is its accessible name,
// or else its caption. Windows of a more specific class (a message box, a
// menu) keep the interface Qt gives them. Installed once by Application.
void installWindowAccessibility();

}  // namespace memvane

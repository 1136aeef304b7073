#pragma once

class QMessageBox;
class QWidget;

namespace memvane {

// Runs `box`, made with `owner` as its parent (null: no window to stand
// above), as the program's boxes run: modal for the whole program,
// transient for its owner, so that the window manager keeps it above that
// window and centres it there, and on top of every window when it has no
// owner or its owner stays on top. Once shown it takes the focus, even when
// the program was not the active one (an error from the due check while
// another program is used); afterwards the window and control that had the
// focus get it back. Gives what exec() gives.
int execModalBox(QMessageBox& box, QWidget* owner);

}  // namespace memvane

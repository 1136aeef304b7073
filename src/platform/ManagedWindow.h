#pragma once

class QWidget;

namespace memvane {

// A window that the window manager frames and lists: a top-level window,
// dialog or tool window. Not a menu, a tooltip, nor Qt's own tray window,
// which bypass the window manager.
bool isManagedWindow(const QWidget& widget);

}  // namespace memvane

#include "platform/BringToFront.h"

#include <QWidget>

namespace memvane {

void bringToFront(QWidget* window) {
    if (!window->isVisible()) {
        window->show();
    }
    // A window the user minimised comes back as it was: the window manager
    // does not restore a window that is only asked to take the focus.
    if (window->isMinimized()) {
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    window->raise();
    window->activateWindow();
}

}  // namespace memvane

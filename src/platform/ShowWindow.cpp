/*
 * Shows a window if hidden, then raises it and requests focus.
 */
#include "platform/ShowWindow.h"

#include <QWidget>

namespace memvane {

void ShowWindow(QWidget* window) {
    if (!window->isVisible()) {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace memvane

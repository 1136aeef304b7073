/*
 * Sorts a widget by its window flags and attributes, without asking the window manager.
 */
#include "platform/ManagedWindow.h"

#include <QWidget>

namespace memvane {

bool isManagedWindow(const QWidget& widget) {
    if (!widget.isWindow() || widget.testAttribute(Qt::WA_DontShowOnScreen)) {
        return false;
    }
    // Tested apart from the type, because a Qt::Tool window can carry this hint too.
    if (widget.windowFlags() & Qt::BypassWindowManagerHint) {
        return false;
    }
    switch (widget.windowType()) {
        case Qt::Window:
        case Qt::Dialog:
        case Qt::Sheet:
        case Qt::Drawer:
        case Qt::Tool:
            return true;
        default:
            return false;
    }
}

}  // namespace memvane

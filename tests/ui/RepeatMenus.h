#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "ui/RepeatMenu.h"

namespace memvane::testing {

// The popup menu open now, or null.
inline QMenu* openPopup() {
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

// What a right-click at `place` in `widget` (and the widgets beneath it that
// leave it to them) pops up; null when no menu came.
inline QMenu* rightClick(QWidget* widget, QPoint place) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, place, widget->mapToGlobal(place));
    QApplication::sendEvent(widget, &event);
    return openPopup();
}

// The "Repeat" submenu among a menu's items, or null.
inline RepeatMenu* repeatSubmenuOf(const QMenu* menu) {
    if (menu == nullptr) {
        return nullptr;
    }
    for (QAction* item : menu->actions()) {
        if (auto* submenu = qobject_cast<RepeatMenu*>(item->menu())) {
            return submenu;
        }
    }
    return nullptr;
}

// The items of the "Repeat" menu that the user sees, and the checked one.
inline QStringList visibleItems(const QMenu& menu) {
    QStringList captions;
    for (const QAction* item : menu.actions()) {
        if (item->isVisible() && !item->isSeparator()) {
            captions.append(item->text());
        }
    }
    return captions;
}
inline QString checkedItem(const QMenu& menu) {
    QString checked;
    for (const QAction* item : menu.actions()) {
        if (item->isVisible() && item->isChecked()) {
            checked += item->text();
        }
    }
    return checked;
}

// Closes every popup menu, as a click elsewhere does.
inline void closePopups() {
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
}

// Chooses the item of that caption, as a click on it does: the menus close,
// then the item acts. False when the menu has no such item to see.
inline bool choose(QMenu& menu, const QString& caption) {
    for (QAction* item : menu.actions()) {
        if (item->isVisible() && item->text() == caption) {
            closePopups();
            item->trigger();
            return true;
        }
    }
    return false;
}

}  // namespace memvane::testing

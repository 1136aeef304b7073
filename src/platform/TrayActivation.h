#pragma once

#include <QSystemTrayIcon>

namespace memvane {

// How the icon reached the tray host. An XEmbed tray reports a press as
// Trigger and a double-click as DoubleClick; a StatusNotifierItem host never
// reports a double-click, only its activation (as Trigger).
enum class TrayProtocol { XEmbed, StatusNotifier };

// The protocol Qt took for this process's icon: XEmbed when Qt's embedded
// tray window exists, StatusNotifierItem otherwise.
TrayProtocol detectTrayProtocol();

// Whether mouse input on the icon runs the menu's default item: a
// double-click always, and a StatusNotifierItem host's activation, since
// there the window could not be opened any other way.
bool runsDefaultItem(QSystemTrayIcon::ActivationReason reason, TrayProtocol protocol);

}  // namespace memvane

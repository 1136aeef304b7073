#include "platform/TrayActivation.h"

#include <QApplication>
#include <QWidget>

namespace memvane {

namespace {
// Qt gives its XEmbed tray window this object name; a StatusNotifierItem
// icon has no window in the process.
const char kXEmbedTrayWindowName[] = "QSystemTrayIconSys";
}  // namespace

TrayProtocol detectTrayProtocol() {
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows) {
        if (window->objectName() == QLatin1String(kXEmbedTrayWindowName)) {
            return TrayProtocol::XEmbed;
        }
    }
    return TrayProtocol::StatusNotifier;
}

bool runsDefaultItem(QSystemTrayIcon::ActivationReason reason, TrayProtocol protocol) {
    switch (reason) {
        case QSystemTrayIcon::DoubleClick:
            return true;
        case QSystemTrayIcon::Trigger:
            return protocol == TrayProtocol::StatusNotifier;
        case QSystemTrayIcon::Context:
        case QSystemTrayIcon::MiddleClick:
        case QSystemTrayIcon::Unknown:
            return false;
    }
    return false;
}

}  // namespace memvane

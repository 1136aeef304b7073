#pragma once

#include <QImage>
#include <QString>
#include <utility>
#include <vector>

namespace memvane {

// One desktop notification as the program means it; DesktopNotifier fits it
// to what the server offers.
struct DesktopNotification {
    QString appName;
    QString summary;
    // Plain text: escaped for a server that reads markup, and cut.
    QString body;
    // An icon theme name, and the picture sent as well when the icon theme
    // has no icon of that name (the program is not installed, say).
    QString iconName;
    QImage picture;
    QString desktopEntry;
    QString category;
    // The sound it makes, by its name in the desktop's sound theme
    // (freedesktop sound naming: "alarm-clock-elapsed"), sent as the hint
    // "sound-name"; DesktopNotifier plays it itself where the server plays
    // no sounds. Empty for a silent notification: the hint "suppress-sound"
    // asks the server for silence then.
    QString soundName;
    // Action key and label, in order; sent only to a server that offers
    // actions. The key "default" is the click on the notification itself.
    std::vector<std::pair<QString, QString>> actions;
};

}  // namespace memvane

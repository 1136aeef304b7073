#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include "platform/Timer.h"
#include "platform/TrayWatch.h"

class QMenu;

namespace memvane {

class IconList;

// The program's notification-area icon: a picture taken from an icon list,
// optionally cycled through the list on a timer, a tooltip, and a popup menu
// whose default item a double-click runs. Every change reaches the icon at
// once.
class TrayIcon final : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxHintLength = 127;
    static constexpr int kDefaultCycleInterval = 500;

    explicit TrayIcon(QObject* parent = nullptr);
    ~TrayIcon() override;

    // --- Operations -------------------------------------------------------
    // The tooltip becomes the first 127 characters of the text; the tray
    // is told only when that differs from the tooltip it has.
    void setHint(const QString& text);
    const QString& hint() const { return hint_; }

    // The list becomes the picture source and its first picture is shown;
    // cycling stays as it was. The list must outlive its use here.
    void setIconList(const IconList* list);
    const IconList* iconList() const { return iconList_; }

    // With a list: shows picture i, or the last one when i is beyond it.
    // Without a list: the index becomes 0 and the picture stays.
    void setIconIndex(int index);
    int iconIndex() const { return iconIndex_; }

    // On: the first picture at once, then the next one at every tick; a
    // cycle already running keeps its rhythm. Off: the cycle stops and the
    // picture stays.
    void setCycleIcons(bool cycle);
    bool cycleIcons() const { return cycleIcons_; }

    void setCycleInterval(int milliseconds);
    int cycleInterval() const { return cycleTimer_.interval(); }

    // The menu for the right button; its default action is what a
    // double-click runs. The menu is not owned.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return popupMenu_; }

    // --- Presence ---------------------------------------------------------
    // Adds the icon to the notification area; when the desktop has none yet,
    // waits for one (see TrayWatch) and adds it then.
    void show();
    // Removes the icon.
    void hide();
    // Shown by show(), whether or not a notification area holds it yet.
    bool isVisible() const { return shown_; }

    // --- What the icon shows ----------------------------------------------
    const QIcon& currentIcon() const { return currentIcon_; }
    // Whether the cycle timer counts. A list of one picture needs no timer,
    // since nothing visible would change.
    bool isCycleTimerRunning() const { return cycleTimer_.isCounting(); }
    const Timer& cycleTimer() const { return cycleTimer_; }

    // --- Handlers, public so that tests can drive them ----------------------
    // One cycle step: the next picture of the list, wrapping to the first.
    void cycleStep();
    // Mouse input that the notification area reports.
    void handleActivation(QSystemTrayIcon::ActivationReason reason);
    // Runs the menu's default item, if it is enabled.
    void runDefaultItem();

    TrayWatch& watch() { return watch_; }
    // Makes the Qt tray icon now if it does not exist yet.
    QSystemTrayIcon& systemTrayIcon();

private:
    void showPicture(const QIcon& picture);
    void updateCycleTimer();
    void onTrayAppeared();

    // Made only once a notification area exists: Qt chooses the tray
    // protocol for the whole process when the first QSystemTrayIcon is
    // made, and a StatusNotifierItem host that appears later is never used
    // by a process that chose while there was none.
    QSystemTrayIcon* trayIcon_ = nullptr;  // child
    Timer cycleTimer_;
    TrayWatch watch_;
    QMenu* popupMenu_ = nullptr;
    const IconList* iconList_ = nullptr;
    QIcon currentIcon_;
    QString hint_;
    int iconIndex_ = 0;
    bool cycleIcons_ = false;
    bool shown_ = false;
};

}  // namespace memvane

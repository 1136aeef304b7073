#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>

namespace memvane {

// Waits for a notification area when the desktop has none: checks about
// once a second until one appears, and says once that it is missing when
// none has appeared some seconds after the start. Does nothing while a tray
// is there, so an idle program does not wake up for it.
class TrayWatch final : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kDefaultReportDelay{10000};
    static constexpr std::chrono::milliseconds kDefaultPollInterval{1000};

    using Availability = std::function<bool()>;
    using MissingReporter = std::function<void()>;

    explicit TrayWatch(QObject* parent = nullptr);

    // Seams for tests; the defaults ask the desktop (isTrayPresent) and show
    // a message box.
    void setAvailability(Availability availability);
    void setMissingReporter(MissingReporter reporter);
    void setReportDelay(std::chrono::milliseconds delay);
    void setPollInterval(std::chrono::milliseconds interval);

    // Asks the availability seam now.
    bool isTrayAvailable() const { return availability_(); }
    // Starts waiting if no tray is available now.
    void start();
    void stop();
    bool isWaiting() const { return pollTimer_.isActive(); }

signals:
    // A tray became available after start() found none.
    void trayAppeared();

private:
    void poll();
    void reportMissing();

    Availability availability_;
    MissingReporter reporter_;
    QTimer pollTimer_;
    QTimer reportTimer_;
    bool reported_ = false;
};

// The default report: a line on standard error and a message box that does
// not block.
void reportMissingTray();

// Whether a StatusNotifierItem host is there: an owner of
// org.kde.StatusNotifierWatcher that says a host has registered with it.
// This is the question Qt asks, once per process, when the first tray icon
// is made.
bool hasStatusNotifierHost(const QDBusConnection& bus);

// Whether an X11 XEmbed tray is there: an owner of the tray manager
// selection _NET_SYSTEM_TRAY_S<screen>. False off X11.
bool hasXEmbedTray();

// Either of the two. Asks the desktop directly, without Qt's tray classes:
// QSystemTrayIcon::isSystemTrayAvailable() would fix Qt's one-time choice
// of tray protocol while no tray is there yet.
bool isTrayPresent();

}  // namespace memvane

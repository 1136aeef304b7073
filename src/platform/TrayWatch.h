#pragma once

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

    // Seams for tests; the defaults ask Qt and show a message box.
    void setAvailability(Availability availability);
    void setMissingReporter(MissingReporter reporter);
    void setReportDelay(std::chrono::milliseconds delay);
    void setPollInterval(std::chrono::milliseconds interval);

    // Starts waiting if no tray is available now.
    void start();
    void stop();
    bool isWaiting() const { return pollTimer_.isActive(); }
    bool hasReported() const { return reported_; }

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
void ReportMissingTray();

}  // namespace memvane

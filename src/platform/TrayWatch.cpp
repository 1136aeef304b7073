#include "platform/TrayWatch.h"

#include <QMessageBox>
#include <QSystemTrayIcon>
#include <cstdio>
#include <utility>

namespace memvane {

TrayWatch::TrayWatch(QObject* parent)
    : QObject(parent),
      availability_(&QSystemTrayIcon::isSystemTrayAvailable),
      reporter_(&ReportMissingTray) {
    pollTimer_.setInterval(kDefaultPollInterval);
    reportTimer_.setInterval(kDefaultReportDelay);
    reportTimer_.setSingleShot(true);
    connect(&pollTimer_, &QTimer::timeout, this, &TrayWatch::poll);
    connect(&reportTimer_, &QTimer::timeout, this, &TrayWatch::reportMissing);
}

void TrayWatch::setAvailability(Availability availability) {
    availability_ = std::move(availability);
}

void TrayWatch::setMissingReporter(MissingReporter reporter) {
    reporter_ = std::move(reporter);
}

void TrayWatch::setReportDelay(std::chrono::milliseconds delay) {
    reportTimer_.setInterval(delay);
}

void TrayWatch::setPollInterval(std::chrono::milliseconds interval) {
    pollTimer_.setInterval(interval);
}

void TrayWatch::start() {
    if (availability_()) {
        stop();
        return;
    }
    if (!pollTimer_.isActive()) {
        pollTimer_.start();
    }
    if (!reported_ && !reportTimer_.isActive()) {
        reportTimer_.start();
    }
}

void TrayWatch::stop() {
    pollTimer_.stop();
    reportTimer_.stop();
}

void TrayWatch::poll() {
    if (availability_()) {
        stop();
        emit trayAppeared();
    }
}

void TrayWatch::reportMissing() {
    if (reported_ || availability_()) {
        return;
    }
    reported_ = true;
    reporter_();
}

void ReportMissingTray() {
    std::fputs(
        "memvane: the desktop has no notification area (system tray); "
        "the icon appears as soon as one is available\n",
        stderr);
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Memvane"),
                                QStringLiteral("Memvane found no notification area (system tray) "
                                               "on this desktop.\n\nIt keeps running and its icon "
                                               "appears as soon as a notification area does."),
                                QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

}  // namespace memvane

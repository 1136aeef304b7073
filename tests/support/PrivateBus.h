#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace memvane::testing {

// A session bus of a test suite's own, so that tests need no desktop session
// and leave no names on one. Empty address when dbus-daemon did not start.
class PrivateBus final {
public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--nosyslog"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(5000)) {
            while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
            }
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    const QString& address() const { return address_; }

private:
    QProcess daemon_;
    QString address_;
};

}  // namespace memvane::testing

#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace memvane::testing {

// A session bus of a test suite's own, so that tests need no desktop session
// and leave no names on one. Its daemon reads a configuration of the suite's
// own whose only service folder is an empty one of its own: the standard
// session configuration would let the bus start any service installed on the
// machine (a notification daemon, say) when a test calls its name. Empty
// address when dbus-daemon did not start.
class PrivateBus final {
public:
    PrivateBus() {
        const QString config = writeConfig();
        if (config.isEmpty()) {
            return;
        }
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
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
    // Writes the bus configuration into folder_: a session bus listening in
    // /tmp, as the standard one does, with folder_'s empty "services" as its
    // only service folder. Returns its path; empty when it could not be
    // written.
    QString writeConfig() {
        if (!folder_.isValid() || !QDir(folder_.path()).mkdir(QStringLiteral("services"))) {
            return {};
        }
        const QString services = folder_.filePath(QStringLiteral("services")).toHtmlEscaped();
        const QString text =
            QStringLiteral(
                "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                "1.0//EN\"\n"
                " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                "<busconfig>\n"
                "  <type>session</type>\n"
                "  <keep_umask/>\n"
                "  <listen>unix:tmpdir=/tmp</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <servicedir>%1</servicedir>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n")
                .arg(services);
        const QString path = folder_.filePath(QStringLiteral("bus.conf"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return {};
        }
        const QByteArray bytes = text.toUtf8();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            return {};
        }
        return path;
    }

    // Declared first, so that it outlives the daemon that reads from it.
    QTemporaryDir folder_;
    QProcess daemon_;
    QString address_;
};

}  // namespace memvane::testing

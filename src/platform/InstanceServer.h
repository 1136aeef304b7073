#pragma once

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>

#include "platform/InstanceAddress.h"

namespace memvane {

// One running program per reminder file and user. The first start takes a
// lock and offers an object on the session bus; a later start on the same
// reminder file finds the lock taken, asks the running program over the bus
// to open its reminder window (InstanceClient) and ends. The lock lives in
// the user's runtime folder and the bus name is per reminder file
// (InstanceAddress), so nothing is created beside the reminder file. A lock
// left by a program that was killed is recognised as stale (its process is
// gone) and replaced; the bus drops the killed program's name by itself.
//
// The object offers two methods and nothing that writes: Open, and Check,
// which `memvane --add` calls once it has filed a reminder itself.
//
// The bus and not a socket of our own: the tray code already talks to the
// session bus, so asking over it costs no further libraries at start.
class InstanceServer final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Memvane.Instance")

public:
    // The lock goes into runtimeFolder; an empty one means $XDG_RUNTIME_DIR,
    // or the temporary folder when that is not set. Requests travel over
    // bus.
    explicit InstanceServer(const std::filesystem::path& reminderFile,
                            const QString& runtimeFolder = {},
                            QDBusConnection bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~InstanceServer() override;
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // True when this process is to run: it now holds the lock and answers
    // later starts, or the lock or the bus could not be used (a missing or
    // read-only runtime folder or a missing bus must not keep reminders from
    // being shown); why is said on stderr. False when another program runs
    // on the same reminder file and has confirmed that it opens its window.
    bool claim();

    // The names derived from the reminder file.
    const QString& lockFilePath() const { return lockFilePath_; }
    const QString& busName() const { return address_.busName; }

signals:
    // A later start asked this program to open its reminder window.
    void openRequested();
    // A shell command changed the reminder file and asks for a due check.
    void checkRequested();

public slots:
    // The methods offered on the bus. Their names are the bus interface
    // that later starts call, so they keep the capitals they were
    // published with.
    Q_SCRIPTABLE void Open();
    Q_SCRIPTABLE void Check();

private:
    void offer();

    InstanceAddress address_;
    QString lockFilePath_;
    QLockFile lock_;
    QDBusConnection bus_;
    bool offered_ = false;
};

}  // namespace memvane

#pragma once

#include <QDBusConnection>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>

#include "platform/InstanceAddress.h"
#include "platform/InstanceClient.h"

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
// which `memvane --add`, `--move` and `--delete` call once they have
// changed the file themselves, through the reminder book.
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

    // What a start is to do, as claim() finds it.
    enum class Claim {
        // Run: this process now holds the lock and answers later starts, or
        // no lock can be had at all (a missing or read-only runtime folder
        // must not keep reminders from being shown) and no program answered
        // on the bus; why is said on stderr.
        Run,
        // End with success: the program running on the same reminder file
        // has confirmed that it opens its window.
        Opened,
        // End with a failure: a program that is alive holds the lock but
        // cannot be asked (no bus, or no answer); said on stderr. A second
        // icon for the same file would show every reminder twice.
        Refused,
    };
    Claim claim();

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
    // published with. Each answers at once and emits its signal from the
    // event loop afterwards: what the signal starts may open a modal box,
    // and the caller must not wait for the user to close it.
    Q_SCRIPTABLE void Open();
    Q_SCRIPTABLE void Check();

private:
    void offer();
    // Asks a program that owns this file's bus name to open its window.
    InstanceClient::Answer askToOpen(int waitForOwnerMs) const;

    InstanceAddress address_;
    QString lockFilePath_;
    QLockFile lock_;
    QDBusConnection bus_;
    bool offered_ = false;
};

}  // namespace memvane

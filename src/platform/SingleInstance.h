#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>
#include <string>

namespace memvane {

// One running program per reminder file and user. The first start takes a
// lock and offers an object on the session bus; a later start on the same
// reminder file finds the lock taken, asks the running program over the bus
// to open its reminder window and ends. The lock lives in the user's runtime
// folder and the bus name is per reminder file, both named after a hash of
// the user id and the reminder file's real path, so nothing is created
// beside the reminder file. A lock left by a program that was killed is
// recognised as stale (its process is gone) and replaced; the bus drops the
// killed program's name by itself.
//
// The bus and not a socket of our own: the tray code already talks to the
// session bus, so asking over it costs no further libraries at start.
class SingleInstance final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.Memvane.Instance")

public:
    // How long a later start waits for the running program to answer.
    static constexpr int kAnswerTimeoutMs = 5000;

    // The lock goes into runtimeFolder; an empty one means $XDG_RUNTIME_DIR,
    // or the temporary folder when that is not set. Requests travel over
    // bus.
    explicit SingleInstance(const std::filesystem::path& reminderFile,
                            const QString& runtimeFolder = {},
                            const QDBusConnection& bus = QDBusConnection::sessionBus(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is to run: it now holds the lock and answers
    // later starts, or the lock or the bus could not be used (a missing or
    // read-only runtime folder or a missing bus must not keep reminders from
    // being shown). False when another program runs on the same reminder
    // file and has confirmed that it opens its window.
    bool claim();

    // Files a reminder: the wanted key and the stored text in, the key it
    // was filed under out. What it raises goes back to the caller as the
    // error of the call.
    using AddHandler = std::function<std::string(const std::string& key, const std::string& text)>;
    // Set by the running program before its message loop runs.
    void setAddHandler(AddHandler handler) { addHandler_ = std::move(handler); }

    // What asking the running program to file a reminder came to.
    struct AddResult {
        enum class Outcome { Filed, NotRunning, Failed };
        Outcome outcome = Outcome::NotRunning;
        // Filed: the key; Failed: why.
        QString text;
    };
    // For a shell command: asks the program running on the reminder file to
    // file the reminder. NotRunning when no program owns the bus name (or
    // there is no bus); the caller then writes the file itself.
    AddResult addToRunningInstance(const QString& key, const QString& storedText);
    // For a shell command: asks the running program to open its window.
    // False, with the reason on stderr, when none answers.
    bool openRunningInstance();

    // The names derived from the reminder file.
    const QString& lockFilePath() const { return lockFilePath_; }
    const QString& busName() const { return busName_; }

    // Where the object that later starts call is found on the bus.
    static QString objectPath();
    static QString interfaceName();

signals:
    // A later start asked this program to open its reminder window.
    void openRequested();

public slots:
    // The methods offered on the bus. Their names are the bus interface
    // that later starts call, so they keep the capitals they were
    // published with.
    Q_SCRIPTABLE void Open();
    Q_SCRIPTABLE QString Add(const QString& key, const QString& storedText);

private:
    // The names come from fileHash, worked out once from the reminder file.
    SingleInstance(const QString& fileHash, const QString& runtimeFolder, QDBusConnection bus,
                   QObject* parent);

    // A call of one of the running program's methods on the bus.
    QDBusMessage callToRunningInstance(const QString& method) const;
    // False, said on stderr, when there is no bus to call it on.
    bool busReachable() const;
    bool askRunningInstance();
    void offer();

    QString lockFilePath_;
    QString busName_;
    QLockFile lock_;
    QDBusConnection bus_;
    bool offered_ = false;
    AddHandler addHandler_;
};

}  // namespace memvane

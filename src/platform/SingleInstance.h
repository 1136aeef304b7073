#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace memvane {

// One running program per reminder file and user. The first start takes a
// lock and listens on a local socket; a later start on the same reminder
// file finds the lock taken, asks the running program to open its reminder
// window and ends. Both live in the user's runtime folder, named after a hash
// of the user id and the reminder file's real path, so nothing is created
// beside the reminder file. A lock or socket left by a program that was
// killed is recognised as stale (its process is gone) and replaced.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // How long a later start waits for the running program to answer.
    static constexpr int kAnswerTimeoutMs = 5000;

    // The lock and socket go into runtimeFolder; an empty one means
    // $XDG_RUNTIME_DIR, or the temporary folder when that is not set.
    explicit SingleInstance(const std::filesystem::path& reminderFile,
                            const QString& runtimeFolder = {}, QObject* parent = nullptr);
    ~SingleInstance() override;
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // True when this process is to run: it now holds the lock and listens
    // for later starts, or the lock could not be used at all (a missing or
    // read-only runtime folder must not keep reminders from being shown).
    // False when another program runs on the same reminder file and has
    // confirmed that it opens its window.
    bool claim();

    // The names derived from the reminder file.
    const QString& lockFilePath() const { return lockFilePath_; }
    const QString& socketPath() const { return socketPath_; }

signals:
    // A later start asked this program to open its reminder window.
    void openRequested();

private:
    bool askRunningInstance();
    void listen();
    void readRequest(QLocalSocket* connection);

    QString lockFilePath_;
    QString socketPath_;
    QLockFile lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace memvane

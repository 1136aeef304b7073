#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <filesystem>

#include "platform/InstanceAddress.h"

namespace memvane {

// What a later start or a shell command asks of the program running on the
// same reminder file, over the session bus. Says nothing itself: each call
// gives back what came of it.
class InstanceClient final {
public:
    // How long a call waits for the running program to answer.
    static constexpr int kAnswerTimeoutMs = 5000;

    struct Answer {
        enum class Outcome {
            Done,        // the running program answered
            NotRunning,  // no program owns the name
            Failed,      // no bus, or no answer, or an error answer
        };
        Outcome outcome = Outcome::Failed;
        // Failed: why, to follow "memvane: ".
        QString error;

        bool done() const { return outcome == Outcome::Done; }
    };

    explicit InstanceClient(const std::filesystem::path& reminderFile,
                            QDBusConnection bus = QDBusConnection::sessionBus());
    InstanceClient(InstanceAddress address, QDBusConnection bus);

    // Asks the running program to open its reminder window. With a wait,
    // a name that has no owner yet is asked again until the wait is over:
    // a program that holds the lock takes the name right after it.
    Answer open(int waitForOwnerMs = 0) const;
    // Asks the running program to check its reminder file at once.
    Answer check() const;

private:
    Answer call(const QString& method, int waitForOwnerMs) const;

    InstanceAddress address_;
    QDBusConnection bus_;
};

}  // namespace memvane

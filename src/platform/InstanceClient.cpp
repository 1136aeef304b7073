/*
 * Sends a D-Bus method call without arguments to the address derived from a reminder file and
 * sorts what comes back into done, not running or failed. open() and check() differ in the method
 * name and in how long they put up with a name that has no owner; both go through call(), which
 * blocks the calling thread until the outcome is known.
 */
#include "platform/InstanceClient.h"

#include <QDBusError>
#include <QElapsedTimer>
#include <QThread>
#include <utility>

namespace memvane {

namespace {

constexpr int kOwnerRetryMs = 50;

// No program owns the name (yet). With starting a program for the name
// turned off the bus says NameHasNoOwner, which Qt has no constant for.
bool noOwner(const QDBusMessage& reply) {
    const QString error = reply.errorName();
    return error == QDBusError::errorString(QDBusError::ServiceUnknown) ||
           error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

InstanceClient::InstanceClient(const std::filesystem::path& reminderFile, QDBusConnection bus)
    : InstanceClient(InstanceAddress(reminderFile), std::move(bus)) {}

InstanceClient::InstanceClient(InstanceAddress address, QDBusConnection bus)
    : address_(std::move(address)), bus_(std::move(bus)) {}

InstanceClient::Answer InstanceClient::open(int waitForOwnerMs) const {
    return call(QStringLiteral("Open"), waitForOwnerMs);
}

InstanceClient::Answer InstanceClient::check() const {
    return call(QStringLiteral("Check"), 0);
}

InstanceClient::Answer InstanceClient::call(const QString& method, int waitForOwnerMs) const {
    if (!bus_.isConnected()) {
        return {Answer::Outcome::Failed,
                QStringLiteral("no session bus to reach the running instance: ") +
                    bus_.lastError().message()};
    }
    QDBusMessage message = QDBusMessage::createMethodCall(
        address_.busName, InstanceAddress::objectPath(), InstanceAddress::interfaceName(), method);
    // Only a running program answers; nothing is to be started for the name.
    message.setAutoStartService(false);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // One budget covers all tries together: after 1200 ms of asking again, the next call may
        // block for at most 3800 ms.
        const qint64 left = kAnswerTimeoutMs - waited.elapsed();
        if (left <= 0) {
            return {Answer::Outcome::Failed,
                    QStringLiteral("the running instance does not answer in time")};
        }
        const QDBusMessage reply = bus_.call(message, QDBus::Block, static_cast<int>(left));
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return {Answer::Outcome::Done, {}};
        }
        // Any other error, a timed-out call included, ends the loop at once.
        if (!noOwner(reply)) {
            return {Answer::Outcome::Failed,
                    QStringLiteral("asking the running instance failed: ") + reply.errorMessage()};
        }
        // A wait of 0 gives up after the first ownerless reply; with 120 and quick replies the
        // name is asked at about 0, 50, 100 and 150 ms.
        if (waited.elapsed() >= waitForOwnerMs) {
            return {Answer::Outcome::NotRunning, {}};
        }
        QThread::msleep(kOwnerRetryMs);
    }
}

}  // namespace memvane

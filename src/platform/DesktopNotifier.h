#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/DesktopNotification.h"

namespace memvane {

class SoundPlayer;

// A client of the desktop's notification server (org.freedesktop.Notifications
// on the session bus). Every call is asynchronous, so a slow or hung server
// never holds the program up. Notifications stay until they are closed: no
// expiry, and resident where the server offers actions.
//
// A notification's sound goes to the server as the hint "sound-name". Where
// the server does not play sounds (no capability "sound"), or no server
// answers at all, the notifier plays the sound with its sound player
// instead: a reminder that the user wants to hear is heard also without a
// server. It does not where the server says that the user wants no
// disturbance (dunst's "paused").
class DesktopNotifier final : public QObject {
    Q_OBJECT

public:
    static constexpr int kMaxBodyLength = 500;

    using NotificationId = std::uint32_t;
    // The id of the notification shown, or none when it could not be shown.
    using Answer = std::function<void(std::optional<NotificationId>)>;

    explicit DesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                             QObject* parent = nullptr);

    // Plays the sounds the server does not; without one, none.
    void setSoundPlayer(std::unique_ptr<SoundPlayer> player);

    // Asks the server what it offers, then shows the notification. A failure
    // is said once on standard error (again only after a notification has
    // been shown since); the answer gets none.
    void notify(const DesktopNotification& notification, Answer answer);
    // Withdraws a notification; a server that no longer shows it ignores it.
    void close(NotificationId id);
    // Withdraws the notifications and waits until the server has taken the
    // calls, for a second at most: the program is about to end, and calls
    // still queued would end with it.
    void closeBeforeExit(const std::vector<NotificationId>& ids);

    // The body as sent: cut to kMaxBodyLength characters (an ellipsis marks
    // the cut) and, for a server that reads markup, escaped.
    static QString bodyText(const QString& text, bool markup);

    ~DesktopNotifier() override;

signals:
    // The user chose an action of one of this program's notifications.
    void actionInvoked(NotificationId id, const QString& actionKey);
    // The server closed a notification (expired, dismissed, or closed by us).
    void notificationClosed(NotificationId id);
    // Another program now owns the server's name, or none does: the ids the
    // old server gave mean nothing any more (a new server numbers from 1
    // again), and what it showed is gone. `serving` when a server is there.
    void serverChanged(bool serving);

private slots:
    // QtDBus connects bus signals by signature only, so these two are slots.
    void onActionInvoked(uint id, const QString& actionKey);
    void onNotificationClosed(uint id, uint reason);

private:
    void send(const DesktopNotification& notification, const QStringList& capabilities,
              const Answer& answer);
    void fail(const QString& why, const Answer& answer);
    // Plays the sound unless the server says "do not disturb".
    void playUnlessPaused(const DesktopNotification& notification);
    void playOwnSound(const DesktopNotification& notification);

    QDBusConnection bus_;
    std::unique_ptr<SoundPlayer> soundPlayer_;
    bool failureSaid_ = false;
};

}  // namespace memvane

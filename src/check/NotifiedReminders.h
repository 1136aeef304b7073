#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace memvane {

// Which due reminders this run of the program has announced by a desktop
// notification, and the notification each one shows under. A reminder is
// announced once per run while it stays due; deleting it or filing it again
// withdraws its notification and lets it be announced again when it falls
// due once more.
//
// Sending is asynchronous: a key is "on its way" from sending() until the
// server answers (shown() or failed()), and is not sent twice meanwhile.
//
// Apart from its notification, each due reminder makes its sound once:
// firstSound() says when. A notification sent again (after a failure, or to
// a new server) is no new due reminder and makes none.
class NotifiedReminders final {
public:
    using NotificationId = std::uint32_t;
    using Ticket = std::uint64_t;

    // Whether a notification is to be sent for the key now.
    bool needsNotification(std::string_view key) const;
    // A notification for the key is on its way; the ticket names its answer.
    Ticket sending(const std::string& key);
    // The server shows it under `id`. False when the key was withdrawn or
    // sent again meanwhile: the caller then closes that notification.
    bool shown(Ticket ticket, NotificationId id);
    // It could not be shown: the key is sent again at the next due check.
    void failed(Ticket ticket);
    // Whether the reminder under `key` is to make its sound now: true the
    // first time it is asked for a key, then false until withdraw(key).
    bool firstSound(const std::string& key);
    // The reminder was deleted or filed again. Returns the notification to
    // close, if one shows. Should it fall due again, it sounds again.
    std::optional<NotificationId> withdraw(std::string_view key);
    // The reminder's notification no longer says what it should (how it
    // repeats changed): returns it to close, if one shows, and lets the
    // reminder be announced again. It stays the same due reminder, which
    // has made its sound.
    std::optional<NotificationId> forgetNotification(std::string_view key);
    // Forgets every announcement and every notification on its way, as
    // after a change of server; gives the ids of the notifications shown.
    // Which reminders have sounded is kept: announced again to a new
    // server, they make no second sound.
    std::vector<NotificationId> forgetAll();
    // The server closed the notification (the user dismissed it, say); the
    // reminder counts as announced all the same.
    void closed(NotificationId id);

    // The key whose notification shows under `id`.
    std::optional<std::string> keyOf(NotificationId id) const;
    // Every announced key, every key on its way and every key that has
    // sounded, in key order.
    std::vector<std::string> keys() const;

private:
    struct Entry {
        Ticket ticket = 0;
        std::optional<NotificationId> id;
    };
    std::map<std::string, Entry, std::less<>>::iterator findTicket(Ticket ticket);

    std::map<std::string, Entry, std::less<>> entries_;
    std::set<std::string, std::less<>> sounded_;
    Ticket lastTicket_ = 0;
};

}  // namespace memvane

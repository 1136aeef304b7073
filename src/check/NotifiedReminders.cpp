/*
 * Tracks announcements in entries_ and sounds in sounded_, both by reminder key. sending() gives
 * out a ticket, and shown() or failed() brings the answer back under it, so an answer for a
 * replaced or erased entry matches nothing. An entry without an id is on its way or already
 * closed, and still holds back another notification.
 */
#include "check/NotifiedReminders.h"

#include <algorithm>
#include <iterator>

namespace memvane {

bool NotifiedReminders::needsNotification(std::string_view key) const {
    return entries_.find(key) == entries_.end();
}

NotifiedReminders::Ticket NotifiedReminders::sending(const std::string& key) {
    // A key sent again gets a new ticket in the same entry: if its tickets were 1 and then 2,
    // shown(1, id) finds nothing and returns false.
    entries_[key] = Entry{++lastTicket_, std::nullopt};
    return lastTicket_;
}

std::map<std::string, NotifiedReminders::Entry, std::less<>>::iterator
NotifiedReminders::findTicket(Ticket ticket) {
    return std::find_if(entries_.begin(), entries_.end(),
                        [ticket](const auto& entry) { return entry.second.ticket == ticket; });
}

bool NotifiedReminders::shown(Ticket ticket, NotificationId id) {
    const auto entry = findTicket(ticket);
    if (entry == entries_.end() || entry->second.id) {
        return false;
    }
    entry->second.id = id;
    return true;
}

void NotifiedReminders::failed(Ticket ticket) {
    const auto entry = findTicket(ticket);
    if (entry != entries_.end() && !entry->second.id) {
        entries_.erase(entry);
    }
}

bool NotifiedReminders::firstSound(const std::string& key) {
    return sounded_.insert(key).second;
}

std::optional<NotifiedReminders::NotificationId> NotifiedReminders::withdraw(std::string_view key) {
    // Done apart from the entry, because after forgetAll() or failed() a key can be left in
    // sounded_ alone.
    if (const auto sounded = sounded_.find(key); sounded != sounded_.end()) {
        sounded_.erase(sounded);
    }
    return forgetNotification(key);
}

std::optional<NotifiedReminders::NotificationId> NotifiedReminders::forgetNotification(
    std::string_view key) {
    const auto entry = entries_.find(key);
    if (entry == entries_.end()) {
        return std::nullopt;
    }
    const std::optional<NotificationId> id = entry->second.id;
    entries_.erase(entry);
    return id;
}

std::vector<NotifiedReminders::NotificationId> NotifiedReminders::forgetAll() {
    std::vector<NotificationId> shownIds;
    for (const auto& [key, entry] : entries_) {
        if (entry.id) {
            shownIds.push_back(*entry.id);
        }
    }
    entries_.clear();
    return shownIds;
}

void NotifiedReminders::closed(NotificationId id) {
    for (auto& [key, entry] : entries_) {
        // Only the id goes: the entry stays, so needsNotification() remains false and a later
        // withdraw() returns nothing to close.
        if (entry.id == id) {
            entry.id.reset();
        }
    }
}

std::optional<std::string> NotifiedReminders::keyOf(NotificationId id) const {
    for (const auto& [key, entry] : entries_) {
        if (entry.id == id) {
            return key;
        }
    }
    return std::nullopt;
}

std::vector<std::string> NotifiedReminders::keys() const {
    std::vector<std::string> announced;
    announced.reserve(entries_.size());
    for (const auto& entry : entries_) {
        announced.push_back(entry.first);
    }
    std::vector<std::string> result;
    result.reserve(announced.size() + sounded_.size());
    // Both inputs are already in ascending key order, which set_union needs, and a key found in
    // both comes out once.
    std::set_union(announced.begin(), announced.end(), sounded_.begin(), sounded_.end(),
                   std::back_inserter(result));
    return result;
}

}  // namespace memvane

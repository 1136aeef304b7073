#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "check/DueScan.h"
#include "check/NotifiedReminders.h"
#include "platform/SoundSetting.h"
#include "store/LocaleValues.h"

namespace memvane {

class DesktopNotifier;
class IniSection;
class ReminderBook;

// The desktop notifications of due reminders, beside the tray icon. Each
// due reminder is announced once while it stays due; a reminder that is
// deleted, filed again or edited away loses its notification, so that it is
// announced again should it fall due again. The user's choice of an action
// on a notification comes out as a signal with the reminder's key.
//
// The due reminders that one due check finds new make one sound
// ("alarm-clock-elapsed") together, unless the user's sound setting is off:
// a week away may leave dozens due at once. The first new one's
// notification carries it; the others, and every notification sent again
// (after a failure, to a server that restarted, or to say how the reminder
// repeats now), ask for silence. A reminder filed again (snoozed, a
// repeating reminder's next occurrence) is a new due reminder when it falls
// due, and sounds again.
class ReminderNotifications final : public QObject {
    Q_OBJECT

public:
    explicit ReminderNotifications(LocaleValues locale, QObject* parent = nullptr);
    ~ReminderNotifications() override;

    // Where the notifications go; none are sent without one.
    void setNotifier(std::unique_ptr<DesktopNotifier> notifier);
    // Where the user's sound switch is read; by default the user's own
    // configuration.
    void setSoundSetting(SoundSetting setting);

    // The name in the sound theme of the sound of a due reminder.
    static const QString& soundName();

    // Announces the due reminders of one due check, in order, each unless
    // it is announced already; one sound for those that are new. Each text
    // is the one the due check read, in its stored form; `repeat` tells how
    // the reminder repeats ("every week", or its rule's text), empty when it
    // does not: the body then ends with a line "repeats every week".
    void announce(const std::vector<DueEntry>& due);
    // A due check that found this one reminder due.
    void announce(const std::string& key, const std::string& storedText,
                  const std::string& repeat = {});
    // Withdraws the reminder's notification, if it has one: the reminder
    // was dealt with, and sounds again should it fall due again.
    void withdraw(std::string_view key);
    // Withdraws the reminder's notification so that the next due check
    // announces it anew, with what it says now (how it repeats); still the
    // same due reminder, it makes no sound then.
    void renew(std::string_view key);
    // Withdraws the notifications of reminders no longer in a good reading
    // of section "Reminders".
    void withdrawVanished(const IniSection& reminders);
    // Withdraws every notification shown, before the program ends: their
    // actions would do nothing once it has.
    void withdrawAll();

signals:
    // A click on the notification of the reminder under `key`.
    void openRequested(const std::string& key);
    // Its "Remind me in 10 minutes".
    void remindLaterRequested(const std::string& key);
    // A notification server has come, at login or after a restart, and has
    // none of the reminders announced before: every due reminder is to be
    // announced to it now.
    void serverReady();

private:
    // Announces one due reminder unless it is announced already; with the
    // sound if `soundFree` and it is new. Whether it is new: a reminder not
    // announced or sounded before.
    bool announceOne(const DueEntry& due, bool soundFree);
    void onActionInvoked(std::uint32_t id, const QString& actionKey);
    void onServerChanged(bool serving);

    LocaleValues locale_;
    std::unique_ptr<DesktopNotifier> notifier_;
    NotifiedReminders notified_;
    // Made at the first sound: the user's configuration is found then.
    std::optional<SoundSetting> soundSetting_;
    // Counts the changes of server, so that an answer from the server before
    // a change is not taken for one of the present server.
    std::uint64_t serverGeneration_ = 0;
};

}  // namespace memvane

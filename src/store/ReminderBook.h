#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "store/EIniFileException.h"
#include "store/ReminderFileLocation.h"
#include "store/ReminderIni.h"
#include "store/RepeatEntry.h"

namespace memvane {

// A reminder that the reminder window presents, from one reading of the
// file: a due one that showing the window found, or one the user chose.
struct DueReminder {
    // The line as it stands in the section, "key=value".
    std::string line;
    // Its first 14 characters: the key that the window's commands act on.
    std::string key;
    // What a read of that key gives: the text in its stored form.
    std::string storedText;
    // Its entry in section "Repeat" when it repeats.
    std::optional<RepeatEntry> repeat;
};

// Every second of the chosen minute holds a reminder: nothing was filed.
// Says "Unable to write to <path>: <why>", as any other change that cannot
// be made.
class FullMinuteError final : public EIniFileException {
public:
    using EIniFileException::EIniFileException;
};

// A reminder as the window presented it: its key and its text in stored
// form, from the reading that showed it. Views into the caller's strings.
struct ShownReminder {
    std::string_view key;
    // None: whatever text the reminder under `key` holds, for a caller that
    // showed no text.
    std::optional<std::string_view> storedText = std::nullopt;
};

// A change to a shown reminder found, under the lock, that the file no
// longer holds it as it was shown: another writer (`memvane --move` or
// `--delete`, another program, a hand edit) moved, deleted or changed it
// meanwhile. Nothing was written.
class ReminderChangedError final : public std::runtime_error {
public:
    explicit ReminderChangedError(std::string_view key)
        : std::runtime_error("The reminder " + std::string(key) + " was changed elsewhere") {}
};

// The reminder book: the one way in which the program changes its reminder
// file, for the window, the notifications and the command line alike.
//
// Each change is one replacement of the file under its lock, and whatever
// the change depends on (which second is free, the text of a reminder filed
// again) is taken from the file as it is read under that lock. So a reminder
// that another writer files at the same moment (`memvane --add`, a second
// Memvane on a synced file, another program) is never overwritten, and a
// reminder that another writer removed is not brought back half. Readings
// take no lock.
//
// A repeating reminder's rule lives in section "Repeat" under the
// reminder's key, and every change that moves the reminder moves its rule in
// the same replacement. Every change also drops the rules whose reminder is
// gone (deleted by a program that knows no rules, or by hand): they never
// fire anything.
class ReminderBook final {
public:
    // Touches no file: a per-user file's folder is made by the first change.
    explicit ReminderBook(ReminderFileLocation location);

    const std::filesystem::path& fileName() const { return location_.file; }
    // The file itself, for readings (the due check, the command line).
    const ReminderIni& file() const { return file_; }

    // Files storedText under wantedKey or, when another reminder holds that
    // second, under the free second of its minute that firstFreeKey gives.
    // Gives the key filed. Raises EIniFileException when the file cannot be
    // changed, FullMinuteError when no second of the minute is free; nothing
    // is written then.
    std::string add(std::string_view wantedKey, std::string_view storedText);
    // The same for a reminder that repeats by `rule`: the series starts at
    // wantedKey.
    std::string add(std::string_view wantedKey, std::string_view storedText,
                    const RepeatRule& rule);
    // Remind Me Later: files the shown reminder again, as add does, with
    // storedText, in the same replacement that removes its entry; its own
    // second counts as free. A repeating reminder's rule goes with it: the
    // occurrence is snoozed, and the series keeps its schedule. Raises as
    // add, leaving the old entry, and ReminderChangedError, writing
    // nothing, when the file no longer holds the reminder as shown: filing
    // the caller's text all the same would bring back a reminder deleted
    // elsewhere, or file a moved one twice.
    std::string refile(const ShownReminder& shown, std::string_view wantedKey,
                       std::string_view storedText);
    // Files the reminder under `key` again with the text it holds at the
    // moment of the change, and its rule as refile does. None, and nothing
    // written, when it is no longer in the file. Raises as add.
    std::optional<std::string> move(std::string_view key, std::string_view wantedKey);
    // Delete Reminder: removes the shown reminder's entry; a repeating one's
    // next occurrence after presentKey is filed in the same replacement,
    // with the same text and rule, and its key given. Raises
    // EIniFileException when the file cannot be changed, and
    // ReminderChangedError when it no longer holds the reminder as shown;
    // the file is then as it was.
    std::optional<std::string> dismiss(const ShownReminder& shown, std::string_view presentKey);
    // Removes the reminder's entry, and ends its series, and says whether
    // there was one: false, and nothing written, when no reminder is filed
    // under `key`. Raises EIniFileException when the file cannot be
    // changed, leaving it as it was.
    bool cancel(std::string_view key);
    // Makes the reminder filed under `key` repeat by `rule` from its
    // scheduled time (a snoozed one's, when it has one), or, with none, end
    // its series. False, and nothing written, when no reminder is filed
    // under `key`. Raises as cancel.
    bool setRepeat(std::string_view key, const std::optional<RepeatRule>& rule);

    // The reminder that showing the window presents at presentKey: the first
    // due one in file order, or requestedKey's when that one is due. None
    // when nothing is due.
    std::optional<DueReminder> dueReminder(std::string_view presentKey,
                                           std::string_view requestedKey = {}) const;
    // The reminder filed under `key`, due or not: the first line whose key
    // (its first 14 characters) is `key`, as dueReminder gives one. None
    // when no line has that key.
    std::optional<DueReminder> filedReminder(std::string_view key) const;
    // The rule of the reminder filed under `key`; none when it does not
    // repeat.
    std::optional<RepeatEntry> repeatOf(std::string_view key) const;

private:
    // The key to file under, chosen from the section as the change read it.
    std::string freeKeyIn(const IniSection& held, std::string_view wantedKey,
                          std::string_view ownKey) const;
    // Removes `key`'s line and writes storedText after the last one, under
    // the free second for wantedKey, its rule moved along; gives that key.
    std::string fileAgainIn(IniDocument& document, const IniSection& held, std::string_view key,
                            std::string_view wantedKey, std::string_view storedText) const;
    // A change under the lock, as ReminderIni::change, that also drops the
    // rules whose reminder is gone.
    void change(const ReminderIni::Edit& edit);
    // An edit of a shown reminder: it gets section "Reminders" as read under
    // the lock, and the reminder's stored text there.
    using ShownEdit = std::function<bool(IniDocument& document, const IniSection& held,
                                         std::string_view storedText)>;
    // The same for a change to a shown reminder: raises
    // ReminderChangedError, writing nothing, unless the file as read under
    // the lock holds it as shown.
    void changeShown(const ShownReminder& shown, const ShownEdit& edit);
    // Makes a per-user file's folder before a change.
    void prepareFolder() const;

    ReminderFileLocation location_;
    ReminderIni file_;
};

}  // namespace memvane

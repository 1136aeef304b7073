/*
 * Carries out each change to the reminder file as an edit on a document that ReminderIni supplies.
 * An edit returns whether it changed anything, and hands its result out through a captured local
 * that is returned once the change is over. Changes to a reminder the user was shown first pass a
 * check that it is still the same one, and snoozing, moving and dismissing share one routine that
 * files a reminder again. Queries bypass the edits and work on plain readings.
 */
#include "store/ReminderBook.h"

#include <utility>

#include "store/DueLine.h"
#include "store/FreeKey.h"
#include "store/IniDocument.h"
#include "store/IniSection.h"
#include "store/ReminderKey.h"

namespace memvane {

namespace {

// The rule of the reminder under `key` in one reading of section "Repeat".
std::optional<RepeatEntry> repeatIn(const IniSection& repeat, std::string_view key) {
    // None covers both a missing entry and a value for which parse gives none, so callers treat
    // either as a reminder that does not repeat.
    const std::optional<std::string_view> value = repeat.find(key);
    return value ? RepeatEntry::parse(*value, key) : std::nullopt;
}

// Drops the rules whose reminder is gone, in one pass over the file, and
// section "Repeat" itself once it holds nothing.
void dropOrphanRules(IniDocument& document) {
    // Read only when there is a rule to look up.
    std::optional<IniSection> reminders;
    // The reminders are read at the first rule and kept for the rest of the pass. This runs after
    // the edit, so a reminder that the edit removed already counts as gone.
    document.deleteKeys(kRepeatSection, [&](std::string_view key) {
        if (!reminders) {
            reminders = document.readSection(kRemindersSection);
        }
        return !reminders->contains(key);
    });
}

}  // namespace

// `location_` is declared before `file_` and so is initialized first. The path must come from the
// member, since the parameter has been moved from by then.
ReminderBook::ReminderBook(ReminderFileLocation location)
    : location_(std::move(location)), file_(location_.file) {}

std::string ReminderBook::freeKeyIn(const IniSection& held, std::string_view wantedKey,
                                    std::string_view ownKey) const {
    // The test answers whether a candidate is taken. `ownKey` is exempt because the entry under it
    // is about to be removed.
    const std::optional<std::string> free =
        firstFreeKey(wantedKey, [&](std::string_view candidate) {
            return candidate != ownKey && held.contains(candidate);
        });
    if (!free) {
        throw FullMinuteError("Unable to write to " + location_.file.string() +
                              ": every second of that minute holds a reminder already");
    }
    return *free;
}

// Called by the methods that file a reminder at a wanted key. Dismissing, cancelling and setting a
// repeat go without it, as they act only on a reminder already in the file.
void ReminderBook::prepareFolder() const {
    createReminderFolder(location_);
}

void ReminderBook::change(const ReminderIni::Edit& edit) {
    file_.change([&](IniDocument& document) {
        // An edit that changed nothing skips the cleanup too, so leftover rules alone do not cause
        // a write; they wait for the next real change.
        if (!edit(document)) {
            return false;
        }
        dropOrphanRules(document);
        return true;
    });
}

void ReminderBook::changeShown(const ShownReminder& shown, const ShownEdit& edit) {
    change([&](IniDocument& document) {
        // The same key with another text is another reminder too: the user
        // decided on the text shown.
        const IniSection held = document.readSection(kRemindersSection);
        const std::optional<std::string_view> storedText = held.find(shown.key);
        // Thrown before the edit runs. If the window showed "Call" and the file now holds "Call
        // Ann" under the same key, the edit is refused; with no shown text, the key alone decides.
        if (!storedText || (shown.storedText && *storedText != *shown.storedText)) {
            throw ReminderChangedError(shown.key);
        }
        return edit(document, held, *storedText);
    });
}

std::string ReminderBook::add(std::string_view wantedKey, std::string_view storedText) {
    prepareFolder();
    std::string filed;
    change([&](IniDocument& document) {
        // The own key is empty because a new reminder has no entry to exempt.
        filed = freeKeyIn(document.readSection(kRemindersSection), wantedKey, {});
        document.setKey(kRemindersSection, filed, storedText);
        // A rule left from a reminder of that second that is gone.
        document.deleteKey(kRepeatSection, filed);
        return true;
    });
    return filed;
}

std::string ReminderBook::add(std::string_view wantedKey, std::string_view storedText,
                              const RepeatRule& rule) {
    prepareFolder();
    std::string filed;
    change([&](IniDocument& document) {
        filed = freeKeyIn(document.readSection(kRemindersSection), wantedKey, {});
        document.setKey(kRemindersSection, filed, storedText);
        // The series starts at wantedKey even when that second was taken and the reminder is filed
        // under another, so the shift does not carry over into the schedule.
        document.setKey(kRepeatSection, filed,
                        RepeatEntry::startingAt(rule, wantedKey).value(filed));
        return true;
    });
    return filed;
}

std::string ReminderBook::fileAgainIn(IniDocument& document, const IniSection& held,
                                      std::string_view key, std::string_view wantedKey,
                                      std::string_view storedText) const {
    // The key is chosen before anything is deleted, so a full minute throws with the document
    // still unedited. The rule is also read ahead, as the deletion below would lose it.
    std::string filed = freeKeyIn(held, wantedKey, key);
    const std::optional<RepeatEntry> repeat = repeatIn(document.readSection(kRepeatSection), key);
    // The old line goes first, so the reminder becomes the section's last
    // entry even when it keeps its second.
    document.deleteKey(kRemindersSection, key);
    document.setKey(kRemindersSection, filed, storedText);
    // Must come before the rule is set again: when the reminder keeps its key, deleting afterwards
    // would remove the new rule.
    document.deleteKey(kRepeatSection, key);
    if (repeat) {
        // The occurrence keeps its scheduled time, so the series keeps its
        // schedule.
        document.setKey(kRepeatSection, filed, repeat->value(filed));
    } else {
        // A rule already under the new key is a leftover. The orphan cleanup would keep it, since
        // that key now has a reminder, and this one would start to repeat.
        document.deleteKey(kRepeatSection, filed);
    }
    return filed;
}

std::string ReminderBook::refile(const ShownReminder& shown, std::string_view wantedKey,
                                 std::string_view storedText) {
    const std::string_view key = shown.key;
    prepareFolder();
    std::string filed;
    // The unnamed argument is the text in the file, ignored here because the caller's storedText
    // replaces it.
    changeShown(shown, [&](IniDocument& document, const IniSection& held, std::string_view) {
        filed = fileAgainIn(document, held, key, wantedKey, storedText);
        return true;
    });
    return filed;
}

std::optional<std::string> ReminderBook::move(std::string_view key, std::string_view wantedKey) {
    prepareFolder();
    std::optional<std::string> filed;
    change([&](IniDocument& document) {
        const IniSection held = document.readSection(kRemindersSection);
        const std::optional<std::string_view> storedText = held.find(key);
        // Only the key is checked here, not a shown text. Returning false leaves `filed` empty,
        // which the caller gets as none.
        if (!storedText) {
            return false;
        }
        // The section owns its text: the view outlives the edits.
        filed = fileAgainIn(document, held, key, wantedKey, *storedText);
        return true;
    });
    return filed;
}

std::optional<std::string> ReminderBook::dismiss(const ShownReminder& shown,
                                                 std::string_view presentKey) {
    const std::string_view key = shown.key;
    std::optional<std::string> next;
    changeShown(
        shown, [&](IniDocument& document, const IniSection& held, std::string_view storedText) {
            // Should the edit run more than once, a key from an earlier run must not survive into
            // the result.
            next.reset();
            const std::optional<RepeatEntry> repeat =
                repeatIn(document.readSection(kRepeatSection), key);
            // Within the search's budget: the lock is held. A rule that cannot
            // be followed ends its series here, as one that ended.
            const std::optional<std::string> nextKey =
                repeat ? repeat->nextOccurrence(presentKey).key : std::nullopt;
            if (!nextKey) {
                // Only the reminder's line is deleted here. Its rule is now an orphan, and the
                // cleanup in change() drops it in the same replacement.
                return document.deleteKey(kRemindersSection, key);
            }
            next = fileAgainIn(document, held, key, *nextKey, storedText);
            // Replaces the rule that fileAgainIn carried over unchanged. It advances to the
            // scheduled *nextKey, not to the key filed, so a second that was already taken does
            // not shift the series.
            document.setKey(kRepeatSection, *next, repeat->advancedTo(*nextKey).value(*next));
            return true;
        });
    return next;
}

bool ReminderBook::cancel(std::string_view key) {
    bool removed = false;
    change([&](IniDocument& document) {
        removed = document.deleteKey(kRemindersSection, key);
        document.deleteKey(kRepeatSection, key);
        // With no reminder removed, the result is false even if a stray rule was deleted from the
        // document.
        return removed;
    });
    return removed;
}

bool ReminderBook::setRepeat(std::string_view key, const std::optional<RepeatRule>& rule) {
    bool filed = false;
    change([&](IniDocument& document) {
        filed = document.readSection(kRemindersSection).contains(key);
        if (!filed) {
            return false;
        }
        const std::optional<RepeatEntry> repeat =
            repeatIn(document.readSection(kRepeatSection), key);
        if (!rule) {
            // `filed` and the edit's result answer different questions. Ending the series of a
            // reminder that does not repeat changes nothing in the file, yet setRepeat still
            // returns true because the reminder exists.
            return document.deleteKey(kRepeatSection, key);
        }
        // A snoozed occurrence's scheduled time stays what the new series
        // starts from.
        const std::string start = repeat ? repeat->occurrenceKey : std::string(key);
        // A reminder due at 09:00 and snoozed to 09:10 is filed under 09:10, but a new daily rule
        // starts from 09:00.
        return document.setKey(kRepeatSection, key,
                               RepeatEntry::startingAt(*rule, start).value(key));
    });
    return filed;
}

std::optional<RepeatEntry> ReminderBook::repeatOf(std::string_view key) const {
    return repeatIn(file_.readSection(kRepeatSection), key);
}

std::optional<DueReminder> ReminderBook::dueReminder(std::string_view presentKey,
                                                     std::string_view requestedKey) const {
    // Both sections come from one reading, so the line and its rule belong together. Two separate
    // readings could fall on either side of another writer's change.
    const ReminderIni::Reading reading = file_.readReminders();
    const IniSection& section = reading.reminders;
    const std::optional<std::size_t> due = firstDueLine(section, presentKey, requestedKey);
    if (!due) {
        return std::nullopt;
    }
    DueReminder reminder;
    reminder.line = section.lineAt(*due);
    reminder.key = keyOfLine(reminder.line);
    // Looked up by key and not cut from the line, because changeShown later compares it with a
    // lookup by that key.
    reminder.storedText = section.valueOf(reminder.key);
    reminder.repeat = repeatIn(reading.repeat, reminder.key);
    return reminder;
}

std::optional<DueReminder> ReminderBook::filedReminder(std::string_view key) const {
    const ReminderIni::Reading reading = file_.readReminders();
    const IniSection& section = reading.reminders;
    // Walks the lines because the match is on keyOfLine and the line itself is part of the result.
    // With duplicate keys, the first line wins.
    for (std::size_t i = 0; i < section.size(); ++i) {
        const std::string_view line = section.lineAt(i);
        if (keyOfLine(line) == key) {
            DueReminder reminder;
            reminder.line = line;
            reminder.key = key;
            reminder.storedText = section.valueOf(reminder.key);
            reminder.repeat = repeatIn(reading.repeat, key);
            return reminder;
        }
    }
    return std::nullopt;
}

}  // namespace memvane

#include "store/ReminderBook.h"

#include <utility>

#include "store/DueLine.h"
#include "store/FreeKey.h"
#include "store/IniDocument.h"
#include "store/IniSection.h"
#include "store/ReminderKey.h"

namespace memvane {

ReminderBook::ReminderBook(ReminderFileLocation location)
    : location_(std::move(location)), file_(location_.file) {}

std::string ReminderBook::freeKeyIn(const IniSection& held, std::string_view wantedKey,
                                    std::string_view ownKey) const {
    const std::optional<std::string> free =
        firstFreeKey(wantedKey, [&](std::string_view candidate) {
            return candidate != ownKey && held.contains(candidate);
        });
    if (!free) {
        throw FullMinuteError("Unable to write to " + location_.file.string());
    }
    return *free;
}

void ReminderBook::prepareFolder() const {
    createReminderFolder(location_);
}

std::string ReminderBook::add(std::string_view wantedKey, std::string_view storedText) {
    prepareFolder();
    std::string filed;
    file_.change([&](IniDocument& document) {
        filed = freeKeyIn(document.readSection(kRemindersSection), wantedKey, {});
        return document.setKey(kRemindersSection, filed, storedText);
    });
    return filed;
}

std::string ReminderBook::fileAgainIn(IniDocument& document, const IniSection& held,
                                      std::string_view key, std::string_view wantedKey,
                                      std::string_view storedText) const {
    std::string filed = freeKeyIn(held, wantedKey, key);
    // The old line goes first, so the reminder becomes the section's last
    // entry even when it keeps its second.
    document.deleteKey(kRemindersSection, key);
    document.setKey(kRemindersSection, filed, storedText);
    return filed;
}

std::string ReminderBook::refile(std::string_view key, std::string_view wantedKey,
                                 std::string_view storedText) {
    prepareFolder();
    std::string filed;
    file_.change([&](IniDocument& document) {
        filed = fileAgainIn(document, document.readSection(kRemindersSection), key, wantedKey,
                            storedText);
        return true;
    });
    return filed;
}

std::optional<std::string> ReminderBook::move(std::string_view key, std::string_view wantedKey) {
    prepareFolder();
    std::optional<std::string> filed;
    file_.change([&](IniDocument& document) {
        const IniSection held = document.readSection(kRemindersSection);
        const std::optional<std::string_view> storedText = held.find(key);
        if (!storedText) {
            return false;
        }
        // The section owns its text: the view outlives the edits.
        filed = fileAgainIn(document, held, key, wantedKey, *storedText);
        return true;
    });
    return filed;
}

void ReminderBook::remove(std::string_view key) noexcept {
    file_.DeleteEntry(kRemindersSection, key);
}

bool ReminderBook::cancel(std::string_view key) {
    bool removed = false;
    file_.change([&](IniDocument& document) {
        removed = document.deleteKey(kRemindersSection, key);
        return removed;
    });
    return removed;
}

std::optional<DueReminder> ReminderBook::dueReminder(std::string_view presentKey,
                                                     std::string_view requestedKey) const {
    const IniSection section = file_.readSection(kRemindersSection);
    const std::optional<std::size_t> due = firstDueLine(section, presentKey, requestedKey);
    if (!due) {
        return std::nullopt;
    }
    DueReminder reminder;
    reminder.line = section.lineAt(*due);
    reminder.key = keyOfLine(reminder.line);
    reminder.storedText = section.valueOf(reminder.key);
    return reminder;
}

std::optional<DueReminder> ReminderBook::filedReminder(std::string_view key) const {
    const IniSection section = file_.readSection(kRemindersSection);
    for (std::size_t i = 0; i < section.size(); ++i) {
        const std::string_view line = section.lineAt(i);
        if (keyOfLine(line) == key) {
            DueReminder reminder;
            reminder.line = line;
            reminder.key = key;
            reminder.storedText = section.valueOf(reminder.key);
            return reminder;
        }
    }
    return std::nullopt;
}

}  // namespace memvane

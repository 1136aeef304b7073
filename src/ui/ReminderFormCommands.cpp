#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/EIniFileException.h"
#include "store/FreeKey.h"
#include "store/IniSection.h"
#include "store/ReminderKey.h"
#include "ui/DateTimePicker.h"
#include "ui/MemoText.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderText.h"

namespace memvane {

std::string TReminderForm::freePickerKey(std::string_view ownKey) const {
    return freeKey(pickerKey(DatePicker->value(), TimePicker->value()), ownKey);
}

std::string TReminderForm::freeKey(const std::string& key, std::string_view ownKey) const {
    const IniSection section = reminderIni_->readSection(kRemindersSection);
    const std::optional<std::string> free = firstFreeKey(key, [&](std::string_view candidate) {
        return candidate != ownKey && section.contains(candidate);
    });
    if (!free) {
        // Every second of the chosen minute holds a reminder: nothing is
        // overwritten and nothing is filed; the window keeps the text.
        throw EIniFileException("Unable to write to " + reminderIni_->fileName().string());
    }
    return *free;
}

void TReminderForm::hideAfterFiling() {
    hide();
    CoolTrayIcon1->setHint(idleHint());
    setMemoText(*MessageMemo, {});
}

void TReminderForm::returnToIdle() {
    enterEntryMode();
    Timer1->setInterval(kQuickCheckInterval);
    Timer1->setEnabled(true);
    CurrentReminderKey.clear();
    shownReminderKey_.clear();
    CoolTrayIcon1->setCycleIcons(false);
    CoolTrayIcon1->setIconList(&ImageList1);
}

void TReminderForm::AddReminderButtonClick() {
    ensureControls();
    const std::string key = freePickerKey({});
    const std::string stored = storedTextOfMemo(memoTextOf(*MessageMemo));
    createReminderFolder(reminderFile_);
    reminderIni_->WriteEntry(kRemindersSection, key, stored);
    withdrawNotification(key);
    hideAfterFiling();
}

std::string TReminderForm::fileReminder(const std::string& key, const std::string& storedText) {
    createReminderFolder(reminderFile_);
    const std::optional<std::string> filed = reminderIni_->addEntry(
        kRemindersSection, [&](const KeyTakenTest& isTaken) { return firstFreeKey(key, isTaken); },
        storedText);
    if (!filed) {
        // Every second of the minute holds a reminder; nothing is overwritten.
        throw EIniFileException("Unable to write to " + reminderIni_->fileName().string());
    }
    requestQuickCheck();
    return *filed;
}

void TReminderForm::DismissReminderButtonClick() {
    ensureControls();
    reminderIni_->DeleteEntry(kRemindersSection, shownReminderKey_);
    withdrawNotification(shownReminderKey_);
    hideAfterFiling();
    returnToIdle();
}

void TReminderForm::RemindLaterButtonClick() {
    ensureControls();
    // The shown entry gives way to the new one in a single replacement of
    // the file: if writing fails, the file still holds the shown reminder.
    const std::string key = freePickerKey(shownReminderKey_);
    const std::string stored = storedTextOfMemo(memoTextOf(*MessageMemo));
    reminderIni_->replaceEntry(kRemindersSection, shownReminderKey_, key, stored);
    withdrawNotification(shownReminderKey_);
    withdrawNotification(key);
    hideAfterFiling();
    returnToIdle();
}

}  // namespace memvane

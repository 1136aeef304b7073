#include <QPlainTextEdit>
#include <string>

#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/ReminderBook.h"
#include "store/ReminderKey.h"
#include "ui/DateTimePicker.h"
#include "ui/MemoText.h"
#include "ui/ReminderForm.h"
#include "ui/ReminderNotifications.h"
#include "ui/ReminderText.h"

namespace memvane {

namespace {

constexpr double kTenMinutesInSeconds = 10 * 60;

}  // namespace

// Each command is one change through the reminder book, which chooses the
// free second and reads what the change depends on under the file's lock;
// then the window shows what became of it.

void TReminderForm::AddReminderButtonClick() {
    ensureControls();
    const std::string key = book_->add(pickerKey(DatePicker->value(), TimePicker->value()),
                                       storedTextOfMemo(memoTextOf(*MessageMemo)));
    // A notification left from an earlier reminder of that second.
    notifications_->withdraw(key);
    hideAfterFiling();
}

void TReminderForm::DismissReminderButtonClick() {
    ensureControls();
    book_->remove(shownReminderKey_);
    notifications_->withdraw(shownReminderKey_);
    hideAfterFiling();
    returnToIdle();
}

void TReminderForm::RemindLaterButtonClick() {
    ensureControls();
    // If writing fails, the file still holds the shown reminder, and the
    // window keeps it with the text typed.
    const std::string key =
        book_->refile(shownReminderKey_, pickerKey(DatePicker->value(), TimePicker->value()),
                      storedTextOfMemo(memoTextOf(*MessageMemo)));
    notifications_->withdraw(shownReminderKey_);
    notifications_->withdraw(key);
    hideAfterFiling();
    returnToIdle();
}

void TReminderForm::remindInTenMinutes(const std::string& key) {
    // Remind Me Later's filing ten minutes on, with the text the file holds;
    // or, while the window shows this reminder with its text changed, with
    // the text typed, as "Remind Me Later" would file it.
    const std::string wantedKey = makeKey(clock_.now().addSeconds(kTenMinutesInSeconds));
    std::optional<std::string> filed;
    if (isVisible() && shownReminderKey_ == key && memoTextOf(*MessageMemo) != shownMemoText_) {
        filed = book_->refile(key, wantedKey, storedTextOfMemo(memoTextOf(*MessageMemo)));
    } else {
        filed = book_->move(key, wantedKey);
    }
    notifications_->withdraw(key);
    if (!filed) {
        // Dealt with elsewhere meanwhile.
        return;
    }
    notifications_->withdraw(*filed);
    if (shownReminderKey_ == key) {
        // The window holds this reminder: as after "Remind Me Later".
        ensureControls();
        hideAfterFiling();
        returnToIdle();
        return;
    }
    // The window holds something else, which stays; the icon goes back to
    // idle and a quick re-check looks for other due reminders.
    CoolTrayIcon1->setHint(idleHint());
    stopAlert();
}

void TReminderForm::hideAfterFiling() {
    hide();
    CoolTrayIcon1->setHint(idleHint());
    setMemoText(*MessageMemo, {});
}

void TReminderForm::returnToIdle() {
    enterEntryMode();
    shownReminderKey_.clear();
    stopAlert();
}

void TReminderForm::stopAlert() {
    requestQuickCheck();
    CurrentReminderKey.clear();
    CoolTrayIcon1->setCycleIcons(false);
    CoolTrayIcon1->setIconList(&ImageList1);
}

void TReminderForm::requestQuickCheck() {
    // Counted anew at each request: a reminder filed just after an earlier
    // request may fall due only after the check that one set.
    Timer1->setEnabled(false);
    Timer1->setInterval(kQuickCheckInterval);
    Timer1->setEnabled(true);
}

}  // namespace memvane

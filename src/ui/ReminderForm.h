#pragma once

#include <QString>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "check/DueCheck.h"
#include "platform/IconList.h"
#include "store/DateTime.h"
#include "store/ReminderBook.h"
#include "store/ReminderFileLocation.h"
#include "store/RepeatEntry.h"
#include "store/RepeatRule.h"
#include "ui/ReminderFormContext.h"
#include "ui/ReminderOpening.h"

class QAction;
class QCloseEvent;
class QContextMenuEvent;
class QEvent;
class QFrame;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QShowEvent;

namespace memvane {

class DateTimePicker;
class DesktopNotifier;
class ReminderNotifications;
class RepeatMenu;
class TAboutForm;
class TPendingRemindersForm;
class Timer;
class TrayIcon;

// The reminder window, the program's main window. It also owns the tray
// icon, its menu and the due check's timer, so it lives from start to end;
// closing it only hides it, unless it is hidden already: then the program
// ends.
//
// Its behaviour is spread over several files, one job each:
//   ReminderForm.cpp          creation, tray menu, close query
//   ReminderFormDueCheck.cpp  the due check (Timer1Timer)
//   ReminderFormLayout.cpp    the window's controls
//   ReminderFormShow.cpp      the show logic (FormShow), and showing a
//                             reminder the user chose
//   ReminderFormCommands.cpp  Add Reminder, Delete Reminder, Remind Me Later
//   ReminderFormRepeat.cpp    how the reminder repeats: the "Repeat" menu,
//                             Ctrl+R, and the hints that tell it
// The reminder file is changed only through the reminder book, and the
// desktop notifications are ReminderNotifications' job.
class TReminderForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 266;
    static constexpr int kClientHeight = 166;
    // The quick re-check that commands and the close query request.
    static constexpr int kQuickCheckInterval = 1000;

    static const QString& initialCaption();  // kProgramCaption: "Memvane v0.2.0"
    static const QString& idleHint();        // kProgramName: "Memvane"

    explicit TReminderForm(const ReminderFormContext& context, QWidget* parent = nullptr);
    ~TReminderForm() override;

    // The other two windows; created after this one, so they come later.
    void setAboutForm(TAboutForm* form) { aboutForm_ = form; }
    // The pending window opens its rows' reminders here.
    void setPendingRemindersForm(TPendingRemindersForm* form);
    // Where due reminders are announced as desktop notifications besides the
    // tray icon; none without it.
    void setNotifier(std::unique_ptr<DesktopNotifier> notifier);

    // --- Verbs for the program and the tray menu ----------------------------
    // The tray menu's "&Open": shows the window, or brings it to the front.
    void open();
    // "E&xit": ends the program without the close query.
    void quit();
    // The close query that a close request and the end of the session ask:
    // a hidden window lets the program end (and ends it); a visible one is
    // hidden instead, with a quick re-check, and refuses.
    bool queryClose();
    // Takes the icon out of the notification area.
    void hideTrayIcon();
    // Withdraws the desktop notifications of due reminders, as the program
    // ends: their actions need the program.
    void withdrawNotifications();

    // The quick re-check that the commands ask for, also after the machine
    // wakes from a sleep: the due check's timer stood still during it.
    void requestQuickCheck();
    // A notification's actions: the click on it opens the window as "&Open"
    // does, on that reminder while it is due (ReminderFormShow.cpp);
    // "Remind me in 10 minutes" files it again like "Remind Me Later", with
    // the text the file holds (ReminderFormCommands.cpp).
    void openNotifiedReminder(const std::string& key);
    void remindInTenMinutes(const std::string& key);
    // Shows the reminder filed under `key`, due or not, in reminder mode, in
    // place of whatever the window held, and brings the window to the
    // front; the show logic's search for a due reminder does not run. Text
    // typed in the window and not filed is replaced only once the user
    // agrees to discard it. Nothing changes when the file holds no reminder
    // under that key, or when the user keeps the text
    // (ReminderFormShow.cpp).
    ReminderOpening openFiledReminder(const std::string& key);

    // Builds the controls now unless they are built already.
    void ensureControls();
    // Showing builds the controls first.
    void setVisible(bool visible) override;

    // --- State --------------------------------------------------------------
    // The tray icon's two picture sets: idle (one picture) and alert (two
    // pictures that alternate).
    const IconList& idleIcons() const { return ImageList1; }
    const IconList& alertIcons() const { return ImageList2; }
    // The reminder file's book; exists once FormCreate has run.
    const ReminderBook& reminderBook() const { return *book_; }
    const std::string& currentReminderKey() const { return CurrentReminderKey; }
    // The key of the reminder the window shows in reminder mode; empty in
    // entry mode. Delete Reminder and Remind Me Later act on it, whatever
    // later due checks leave in CurrentReminderKey.
    const std::string& shownReminderKey() const { return shownReminderKey_; }
    // How the window's reminder is to repeat: in entry mode the choice that
    // Add Reminder files with, in reminder mode the shown reminder's rule.
    // None: it does not repeat.
    std::optional<RepeatRule> repeatRule() const;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // A right-click where no control has a menu of its own: the "Repeat"
    // menu.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tells the Delete Reminder button's hint anew just before it shows: the
    // next occurrence depends on the present moment. Gives a right-click on
    // a disabled button the window's menu.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // --- Components (owned by the form) -------------------------------------
    Timer* Timer1;  // the due check's timer: 1000 ms, enabled at creation
                    // (found by this object name too)
    TrayIcon* CoolTrayIcon1;
    IconList ImageList1;  // idle icon set: one picture
    IconList ImageList2;  // alert icon set: two pictures that alternate
    QMenu* PopupMenu1;
    QAction* Open1;  // "&Open", the default item
    QAction* Pending1;
    QAction* N1;  // separator
    QAction* About1;
    QAction* Exit1;
    // The reminder window's controls, top to bottom. Built when the window
    // is first shown or by ensureControls(): the program starts in the tray,
    // and laying out text loads the font configuration and the fonts. Null
    // until then.
    QFrame* DateTimeSelectorPanel = nullptr;
    DateTimePicker* DatePicker = nullptr;
    DateTimePicker* TimePicker = nullptr;
    QFrame* Panel1 = nullptr;
    QPushButton* DismissReminderButton = nullptr;  // "Delete Reminder"
    QPushButton* RemindLaterButton = nullptr;      // "Remind Me Later"
    QPushButton* AddReminderButton = nullptr;      // "Add Reminder"
    QPlainTextEdit* MessageMemo = nullptr;
    // "Repeat" (ReminderFormRepeat.cpp): a submenu of the memo's context
    // menu and of the window's own, which holds nothing else; Ctrl+R pops it
    // up at the memo's cursor. Built with the controls.
    RepeatMenu* repeatMenu_ = nullptr;
    QMenu* windowMenu_ = nullptr;

    // --- Handlers (connected to the components) -----------------------------
    // Tray menu
    void Open1Click();
    void Pending1Click();
    void About1Click();
    void Exit1Click();
    // Creation: opens the reminder file object (nothing touches the disk).
    void FormCreate();
    // Any request to close the window, including the end of the session
    // (queryClose). Hidden: ends the program and leaves canClose true.
    // Visible: hides the window, asks for a quick re-check and sets canClose
    // to false.
    void FormCloseQuery(bool& canClose);
    // The due check (ReminderFormDueCheck.cpp).
    void Timer1Timer();
    // A run that could not read the file: the timer runs on (the next run
    // in `nextInterval` ms), everything else stays as the last good read
    // left it, and the reason is raised when it is news.
    void keepLastKnownReminders(int nextInterval);
    // The show logic: runs each time the window is shown, before it appears
    // (ReminderFormShow.cpp). An error it raises is shown by the application;
    // the window appears all the same.
    void FormShow();
    // The buttons (ReminderFormCommands.cpp).
    void AddReminderButtonClick();
    void DismissReminderButtonClick();
    void RemindLaterButtonClick();
    // An item of the "Repeat" menu (ReminderFormRepeat.cpp). In entry mode
    // the choice is held for Add Reminder; in reminder mode the shown
    // reminder repeats so at once, or, with none, its series ends.
    void RepeatMenuChoose(const std::optional<RepeatRule>& rule);

    void createMenu();
    void createTrayIcon();
    void createControls();
    void createRepeatControls();
    // Ctrl+R: the "Repeat" menu at the memo's text cursor.
    void popUpRepeatMenu();
    // The desktop's font at the largest size up to the design's at which
    // every button caption fits.
    void chooseFont();
    // Both pickers to the present moment; before the controls are built,
    // the moment they will show.
    void setPickersToNow();
    void enterEntryMode();
    void enterReminderMode();
    // Putting a reminder in the window, in two steps: its date in the
    // caption and the pickers; then its text (decoded) in the memo and
    // reminder mode, the commands then acting on `key`.
    void showReminderDate(DateTime date);
    void showReminderText(const QString& text, const std::string& key,
                          const std::string& storedText, const std::optional<RepeatEntry>& repeat);
    // The shown reminder as its commands act on it: only while the file
    // still holds it as it was shown.
    ShownReminder shownReminder() const { return {shownReminderKey_, shownStoredText_}; }
    // Whether the memo holds text typed by the user and not filed: a shown
    // reminder's text changed, or a new reminder's text.
    bool holdsUnfiledText() const;
    // A command found the shown reminder changed elsewhere, and did nothing
    // (ReminderFormCommands.cpp). The window follows the file: it shows
    // the reminder as the file holds it now, or lets go of it when it is
    // gone; a text the user typed stays in the memo. Then raises the error
    // that tells the user.
    [[noreturn]] void followChangedShownReminder();
    // Makes the reminder filed under `key` repeat by `rule`, or with none no
    // more; the window follows when it shows that reminder. False, and
    // nothing written, when the file holds no reminder under `key`; a quick
    // re-check either way. Raises EIniFileException when the file cannot be
    // changed.
    bool setRepeatOf(const std::string& key, const std::optional<RepeatRule>& rule);
    // The "Repeat" menu's check, the memo's hint ("Repeats every week") and
    // the Delete Reminder button's, after the window's reminder or its
    // repeat changed.
    void showRepeat();
    // What Delete Reminder will do, told before it is pressed: whether it
    // files a next occurrence, and when. Empty in entry mode. A repeat that
    // cannot be followed is told once on standard error.
    QString dismissHint() const;
    void tellRuleFault(RuleFault fault) const;
    // What every command does once the file holds the change: hide, hint
    // "Memvane", clear the memo.
    void hideAfterFiling();
    // What Delete Reminder and Remind Me Later do next: forgetShownReminder,
    // then a quick re-check.
    void returnToIdle();
    // Entry mode, no shown reminder, then clearAlert.
    void forgetShownReminder();
    // A quick re-check, then clearAlert.
    void stopAlert();
    // No current reminder, the idle icon.
    void clearAlert();
    // The due check's part when the reminder the window shows is no longer
    // in the file (ReminderFormCommands.cpp): the window lets it go as after
    // "Delete Reminder", and its notification is withdrawn. `reminders` is
    // the run's own reading, and a good one: the run reads the file once.
    void letGoOfVanishedShownReminder(const IniSection& reminders);

    // Injected
    const Clock& clock_;
    LocaleValues locale_;
    ReminderFileLocation reminderFile_;

    // The other windows
    TAboutForm* aboutForm_ = nullptr;
    TPendingRemindersForm* pendingRemindersForm_ = nullptr;

    // Shared by the due check and the window's commands
    std::unique_ptr<ReminderBook> book_;
    std::string CurrentReminderKey;
    std::string shownReminderKey_;
    // The shown reminder's text as the file held it when the window showed
    // it, in stored form.
    std::string shownStoredText_;
    // The memo's text as the show logic put it there: the shown reminder's
    // text is changed when the memo's differs.
    QString shownMemoText_;
    // The reminder the next show logic shows if it is still due, instead of
    // the first due one: set by a click on its notification.
    std::string requestedReminderKey_;
    // While openFiledReminder shows the window: the reminder it put there
    // stays, instead of the show logic looking for a due one.
    bool showingFiledReminder_ = false;
    // Entry mode's repeat, for the text typed: back to none once that text
    // is filed or replaced.
    std::optional<RepeatRule> entryRepeat_;
    // The shown reminder's entry in section "Repeat" in reminder mode; none
    // when it does not repeat.
    std::optional<RepeatEntry> shownRepeat_;
    // The repeats (key and rule) that Delete Reminder cannot follow and that
    // have been told on standard error: each is told once, though its hint
    // is asked for at every hover.
    mutable std::set<std::string> toldRuleFaults_;
    ReminderNotifications* notifications_;
    // What the pickers show once they are built.
    DateTime pickerMoment_;

    // The due check's runs, with the pending list's order.
    DueCheck dueCheck_{locale_};
    // A quick check was asked for while one already counted its second:
    // the run that comes then is followed by one more a second later.
    bool quickCheckAgain_ = false;
};

}  // namespace memvane

#pragma once

#include <QWidget>
#include <filesystem>
#include <memory>
#include <string>

#include "check/PendingLineCollator.h"
#include "platform/ImageList.h"
#include "store/ReminderIni.h"
#include "ui/ReminderFormContext.h"

class QAction;
class QCloseEvent;
class QMenu;

namespace memvane {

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
//   MainForm.cpp          creation, tray menu, close query
//   MainFormDueCheck.cpp  the due check (Timer1Timer)
class TReminderForm final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kClientWidth = 266;
    static constexpr int kClientHeight = 166;
    // The quick re-check that commands and the close query request.
    static constexpr int kQuickCheckInterval = 1000;

    static const QString& initialCaption();  // "Memvane v0.2.0"
    static const QString& idleHint();        // "Memvane"

    explicit TReminderForm(const ReminderFormContext& context, QWidget* parent = nullptr);
    ~TReminderForm() override;

    // The other two windows; created after this one, so they come later.
    void SetAboutForm(TAboutForm* form) { AboutForm = form; }
    void SetPendingRemindersForm(TPendingRemindersForm* form) { PendingRemindersForm = form; }

    // --- Components (owned by the form) -------------------------------------
    Timer* Timer1;  // the due check's timer: 1000 ms, enabled at creation
    TrayIcon* CoolTrayIcon1;
    ImageList ImageList1;  // idle icon set: one picture
    ImageList ImageList2;  // alert icon set: two pictures that alternate
    QMenu* PopupMenu1;
    QAction* Open1;  // "&Open", the default item
    QAction* Pending1;
    QAction* N1;  // separator
    QAction* About1;
    QAction* Exit1;
    // The reminder window's controls (pickers, buttons, memo) come here.

    // --- Handlers -----------------------------------------------------------
    // Tray menu
    void Open1Click();
    void Pending1Click();
    void About1Click();
    void Exit1Click();
    // Creation: opens the reminder file object (nothing touches the disk).
    void FormCreate();
    // Any request to close the window, including the end of the session.
    // Hidden: ends the program and leaves canClose true. Visible: hides the
    // window, asks for a quick re-check and sets canClose to false.
    void FormCloseQuery(bool& canClose);
    // The due check (MainFormDueCheck.cpp).
    void Timer1Timer();

    // --- State --------------------------------------------------------------
    // The reminder file; exists once FormCreate has run.
    ReminderIni& reminderIni() { return *reminderIni_; }
    const std::string& currentReminderKey() const { return CurrentReminderKey; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void createMenu();
    void createTrayIcon();

    // Injected
    const Clock& clock_;
    LocaleValues locale_;
    std::filesystem::path reminderFilePath_;

    // The other windows
    TAboutForm* AboutForm = nullptr;
    TPendingRemindersForm* PendingRemindersForm = nullptr;

    // Shared by the due check and the window's commands
    std::unique_ptr<ReminderIni> reminderIni_;
    std::string CurrentReminderKey;

    // The pending list's order in the user's locale; made once, since
    // opening a collator costs far more than one due check.
    PendingLineCollator pendingCollator_;
};

// "Memvane.ini" in the folder of the running executable.
std::filesystem::path DefaultReminderFilePath();

}  // namespace memvane

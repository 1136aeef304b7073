/*
 * Drives the reminder window through its life apart from showing due lines: creation, tray icon
 * and menu, opening, closing and exit. The fixture joins the form to the two other windows, with a
 * clock moved by hand and a file path in a fresh folder; tests then trigger menu items, tray
 * activations or the form's own calls. Closing depends on visibility: a visible window hides and
 * has its timer re-armed, a hidden one ends the program. Tests that may end it therefore act
 * inside runLoop() and read its exit code.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "EventLoop.h"
#include "FormParts.h"
#include "ManualClock.h"
#include "TempDir.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/ReminderKey.h"
#include "ui/AboutForm.h"
#include "ui/DateTimePicker.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderForm.h"

namespace memvane {
namespace {

using memvane::testing::findPart;
using memvane::testing::timerOf;
using memvane::testing::trayOf;

using memvane::testing::kLoopTimedOut;
using memvane::testing::ManualClock;
using memvane::testing::runLoop;
using memvane::testing::TempDir;

// A reminder window on a file in a fresh folder, with the other windows.
class ReminderFormTest : public ::testing::Test {
protected:
    ReminderFormTest() {
        // No tray on the offscreen platform: the watch must not report it.
        trayOf(form).watch().stop();
        // The constructor body runs after every member is built, so both windows exist here
        // although they are declared after the form.
        form.setAboutForm(&about);
        form.setPendingRemindersForm(&pending);
    }

    QMenu& menu() { return findPart<QMenu>(form, "PopupMenu1"); }
    QAction& item(const char* name) { return findPart<QAction>(form, name); }

    // Folder and clock are declared before the form because its initialiser uses both. Members are
    // destroyed in reverse order, so they also outlive it.
    TempDir folder;
    ManualClock clock;
    TReminderForm form{ReminderFormContext{clock, LocaleValues{}, folder.filePath("Memvane.ini")}};
    TAboutForm about;
    TPendingRemindersForm pending;
};

// --- Creation ----------------------------------------------------------------

TEST_F(ReminderFormTest, StartsHiddenAsTheStayOnTopToolWindowWithItsCaption) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.objectName(), QStringLiteral("ReminderForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Memvane v0.2.0"));
    EXPECT_EQ(form.size(), QSize(266, 166));
    // windowType() gives the type without the hint flags, so an exact comparison works here, while
    // the stay-on-top hint has to be masked out of the full flags.
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(ReminderFormTest, HasItsNativeWindowFromCreationStillHiddenAndWithoutControls) {
    // windowHandle() is null until a widget has its native window, so this must stop the test
    // before the handle is used below.
    ASSERT_NE(form.windowHandle(), nullptr);
    EXPECT_TRUE(form.testAttribute(Qt::WA_WState_Created));
    EXPECT_FALSE(form.windowHandle()->isVisible());
    EXPECT_EQ(form.windowHandle()->title(), QStringLiteral("Memvane v0.2.0"));
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("MessageMemo")), nullptr);
}

TEST_F(ReminderFormTest, EveryWindowShowsTheBellAsItsIcon) {
    // Guards the loop below: two missing icons would give equal empty images, and the comparison
    // would pass.
    ASSERT_FALSE(QGuiApplication::windowIcon().isNull());
    const QImage bell = form.idleIcons().icon(0).pixmap(16).toImage();
    for (const QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about),
                                  static_cast<QWidget*>(&pending)}) {
        EXPECT_EQ(window->windowIcon().pixmap(16).toImage(), bell)
            << window->objectName().toStdString();
    }
}

TEST_F(ReminderFormTest, TheDueCheckTimerCountsASecondFromCreation) {
    EXPECT_EQ(timerOf(form).interval(), 1000);
    EXPECT_TRUE(timerOf(form).enabled());
    EXPECT_TRUE(timerOf(form).isCounting());
}

TEST_F(ReminderFormTest, TheTrayIconStartsIdleWithItsHintAndMenu) {
    TrayIcon& tray = trayOf(form);
    EXPECT_TRUE(tray.isVisible());
    EXPECT_EQ(tray.iconList(), &form.idleIcons());
    EXPECT_EQ(tray.iconIndex(), 0);
    EXPECT_EQ(tray.currentIcon().cacheKey(), form.idleIcons().icon(0).cacheKey());
    // Cycling is on from the start, but the idle list has one picture, so nothing is seen to
    // blink; the alert list has two.
    EXPECT_TRUE(tray.cycleIcons());
    EXPECT_EQ(tray.cycleInterval(), 500);
    EXPECT_EQ(tray.hint(), QStringLiteral("Memvane"));
    EXPECT_EQ(tray.popupMenu(), &menu());
    EXPECT_EQ(form.idleIcons().count(), 1);
    EXPECT_EQ(form.alertIcons().count(), 2);
}

TEST_F(ReminderFormTest, FormCreateOpensTheGivenFileWithoutTouchingIt) {
    EXPECT_EQ(form.reminderBook().fileName(), folder.filePath("Memvane.ini"));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(ReminderFormTest, ControlsBuiltAtTheFirstShowingShowTheMomentOfCreationUntilOpened) {
    const std::string created = pickerKey(clock.now(), clock.now());
    // Nothing of the window is built while the program sits in the tray.
    EXPECT_EQ(form.findChild<QPlainTextEdit*>(QStringLiteral("MessageMemo")), nullptr);
    EXPECT_EQ(form.findChild<DateTimePicker*>(QStringLiteral("DatePicker")), nullptr);

    clock.advanceSeconds(3600);
    form.ensureControls();
    auto& datePicker = findPart<DateTimePicker>(form, "DatePicker");
    auto& timePicker = findPart<DateTimePicker>(form, "TimePicker");
    // Only the first 12 digits, year to minute, are compared: 20240305140709 would become
    // 202403051407. The hour's advance changes them, so the moment of creation and that of opening
    // cannot be confused.
    EXPECT_EQ(pickerKey(datePicker.value(), timePicker.value()).substr(0, 12),
              created.substr(0, 12));
    EXPECT_TRUE(findPart<QPushButton>(form, "AddReminderButton").isEnabled());
    EXPECT_FALSE(findPart<QPushButton>(form, "DismissReminderButton").isEnabled());

    form.open();
    EXPECT_EQ(pickerKey(datePicker.value(), timePicker.value()).substr(0, 12),
              pickerKey(clock.now(), clock.now()).substr(0, 12));
    form.hide();
}

// Stands outside the fixture because the fixture hands over a path; here the form has to work one
// out from where the running program lies.
TEST(ReminderFormDefaultFileTest, TheReminderFileIsBesideTheRealExecutableAndNotCreated) {
    // On Linux this link leads to the running program, and canonical() resolves it to the real
    // file, so a start through a symbolic link gives the same folder.
    const std::filesystem::path expected =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "Memvane.ini";
    // A file already there would make the last check fail without the form having created it, and
    // it is not the test's to delete.
    if (std::filesystem::exists(expected)) {
        GTEST_SKIP() << "a reminder file lies beside the test program already";
    }
    ManualClock clock;
    TReminderForm form(ReminderFormContext{clock, LocaleValues{}, {}});
    trayOf(form).watch().stop();
    EXPECT_EQ(form.reminderBook().fileName(), expected);
    EXPECT_FALSE(std::filesystem::exists(expected));
}

// --- Menu --------------------------------------------------------------------

TEST_F(ReminderFormTest, TheMenuHasItsFiveItemsInOrderWithoutShortcuts) {
    const QList<QAction*> items = menu().actions();
    ASSERT_EQ(items.size(), 5);
    const QList<QAction*> expected{&item("Open1"), &item("Pending1"), &item("N1"), &item("About1"),
                                   &item("Exit1")};
    EXPECT_EQ(items, expected);
    // The empty caption belongs to the separator N1 at index 2. An ampersand marks the letter that
    // picks the item in the open menu; it is not a shortcut, so shortcut() stays empty.
    const char* captions[] = {"&Open", "&Pending", "", "&About", "E&xit"};
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(items[i]->text(), QString::fromLatin1(captions[i]));
        EXPECT_EQ(items[i]->isSeparator(), i == 2);
        EXPECT_TRUE(items[i]->shortcut().isEmpty());
        EXPECT_TRUE(items[i]->isEnabled());
    }
}

TEST_F(ReminderFormTest, OpenIsTheDefaultItemDrawnInBold) {
    EXPECT_EQ(menu().defaultAction(), &item("Open1"));
}

TEST_F(ReminderFormTest, OpenShowsTheHiddenWindow) {
    item("Open1").trigger();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ReminderFormTest, ADoubleClickOnTheIconOpensTheWindow) {
    trayOf(form).handleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(ReminderFormTest, PendingAndAboutShowTheirWindows) {
    item("Pending1").trigger();
    EXPECT_TRUE(pending.isVisible());
    EXPECT_FALSE(about.isVisible());
    item("About1").trigger();
    EXPECT_TRUE(about.isVisible());
    // Already visible: shown again, still there.
    item("About1").trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(form.isVisible());
}

// Every way of opening a window brings back a window the user minimised.
TEST_F(ReminderFormTest, EveryWayOfOpeningRestoresAMinimisedWindow) {
    struct Way {
        const char* name;
        QWidget* window;
        std::function<void()> open;
    };
    const std::vector<Way> ways = {
        {"Open", &form, [&] { item("Open1").trigger(); }},
        {"DoubleClick", &form,
         [&] { trayOf(form).handleActivation(QSystemTrayIcon::DoubleClick); }},
        {"SecondStart", &form, [&] { form.open(); }},
        {"Pending", &pending, [&] { item("Pending1").trigger(); }},
        {"About", &about, [&] { item("About1").trigger(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.window->show();
        way.window->setWindowState(Qt::WindowMinimized);
        ASSERT_TRUE(way.window->isMinimized());

        way.open();

        EXPECT_TRUE(way.window->isVisible());
        EXPECT_FALSE(way.window->isMinimized());
        // The reminder window comes up in three rows, so each must leave it hidden for the next.
        // hide() sends no close event, which keeps the close query out of this test.
        way.window->hide();
    }
}

// The memo has the keyboard focus whenever the window is shown, whatever
// control had it when the window was last hidden: a key typed after
// opening goes into the text, never to a button.
TEST_F(ReminderFormTest, TheMemoHasTheFocusWheneverTheWindowIsShown) {
    item("Open1").trigger();
    auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("MessageMemo"));
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(form.focusWidget(), memo);

    // Filed with the mouse: the button took the focus, then the window hid.
    auto* add = form.findChild<QPushButton*>(QStringLiteral("AddReminderButton"));
    ASSERT_NE(add, nullptr);
    // The text gives the button something to file. The click then hides the window with the focus
    // still on the button, and the two assertions pin that down before the reopening.
    QTest::keyClicks(memo, QStringLiteral("first"));
    QTest::mouseClick(add, Qt::LeftButton, Qt::NoModifier, add->rect().center());
    ASSERT_FALSE(form.isVisible());
    ASSERT_EQ(form.focusWidget(), add);

    item("Open1").trigger();

    EXPECT_EQ(form.focusWidget(), memo);
}

TEST_F(ReminderFormTest, ExitEndsTheProgramWithoutTheCloseQuery) {
    item("Open1").trigger();
    trayOf(form).setHint(QStringLiteral("Memvane - Pending Reminders"));
    // Triggered inside a running loop, since a request to quit has no effect before the loop has
    // started. Code 0 tells a real exit from a loop that ran out of time.
    const int code = runLoop([&] { item("Exit1").trigger(); });
    EXPECT_EQ(code, 0);
    // The close query would have hidden the window and reset the hint.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(trayOf(form).hint(), QStringLiteral("Memvane - Pending Reminders"));
}

// --- Close query -------------------------------------------------------------

TEST_F(ReminderFormTest, ACloseRequestToTheVisibleWindowHidesItAndAsksForAQuickCheck) {
    item("Open1").trigger();
    trayOf(form).setHint(QStringLiteral("Memvane - Pending Reminders"));
    // Interval and state are both moved away from what the close must leave: 30000 ms and off,
    // against 1000 ms and on.
    timerOf(form).setInterval(30000);
    timerOf(form).setEnabled(false);

    // Nothing asks the program to quit here, so the loop runs until its limit of 200 and answers
    // kLoopTimedOut.
    const int code = runLoop([&] { form.close(); }, 200);

    EXPECT_EQ(code, kLoopTimedOut);  // the program goes on
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(trayOf(form).hint(), QStringLiteral("Memvane"));
    EXPECT_EQ(timerOf(form).interval(), 1000);
    EXPECT_TRUE(timerOf(form).enabled());
}

// Also what a wake-up from sleep asks for: after a completed check, and
// after a failed one that left the timer off.
TEST_F(ReminderFormTest, AQuickCheckRequestRearmsTheTimerForASecond) {
    // The timer may be waiting out a long interval or be off. isCounting() is checked besides
    // enabled(), so a timer that is only marked as on would fail.
    for (const bool enabled : {true, false}) {
        timerOf(form).setInterval(30000);
        timerOf(form).setEnabled(enabled);
        form.requestQuickCheck();
        EXPECT_EQ(timerOf(form).interval(), 1000);
        EXPECT_TRUE(timerOf(form).enabled());
        EXPECT_TRUE(timerOf(form).isCounting());
    }
}

TEST_F(ReminderFormTest, TheVisiblePathRefusesTheClose) {
    item("Open1").trigger();
    EXPECT_FALSE(form.queryClose());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ReminderFormTest, ACloseRequestToTheHiddenWindowEndsTheProgram) {
    // Qt sends the close event to a hidden widget too, so close() still reaches the query and can
    // end the program.
    const int code = runLoop([&] { form.close(); });
    EXPECT_EQ(code, 0);
}

TEST_F(ReminderFormTest, TheHiddenPathAcceptsTheClose) {
    // Starts as false, so the test fails if the loop ends without the query having run.
    bool canClose = false;
    const int code = runLoop([&] { canClose = form.queryClose(); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(canClose);
}

}  // namespace
}  // namespace memvane

/*
 * Checks the reminder window's surroundings: its state at creation, the tray menu, and what
 * closing or exiting does. A fixture builds the window on a manual clock and a fresh folder and
 * links the about and pending windows to it, and the tests then read its parts directly. Menu
 * commands go through the actions' triggers, while other tests call the handlers themselves.
 * Closing depends on visibility: a visible window hides and the program goes on, a hidden one ends
 * it. Tests that may end the program run inside an event loop whose return code tells the two
 * apart.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <filesystem>
#include <optional>
#include <string>

#include "EventLoop.h"
#include "ManualClock.h"
#include "TempDir.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/ReminderKey.h"
#include "ui/About.h"
#include "ui/DateTimePicker.h"
#include "ui/MainForm.h"
#include "ui/PendingReminders.h"

namespace memvane {
namespace {

using memvane::testing::kLoopTimedOut;
using memvane::testing::ManualClock;
using memvane::testing::RunLoop;
using memvane::testing::TempDir;

// A reminder window on a file in a fresh folder, with the other windows.
class MainFormTest : public ::testing::Test {
protected:
    MainFormTest() {
        // No tray on the offscreen platform: the watch must not report it.
        form.CoolTrayIcon1->watch().stop();
        // The links are made in the body because about and pending are declared after form and do
        // not exist yet while form is being built.
        form.SetAboutForm(&about);
        form.SetPendingRemindersForm(&pending);
    }

    // Members are built in the order of their declaration, and form's initializer uses both the
    // folder and the clock, so these two must stay above it.
    TempDir folder;
    ManualClock clock;
    TReminderForm form{ReminderFormContext{clock, LocaleValues{}, folder.File("Memvane.ini")}};
    TAboutForm about;
    TPendingRemindersForm pending;
};

// --- Creation ----------------------------------------------------------------

TEST_F(MainFormTest, StartsHiddenAsTheStayOnTopToolWindowWithItsCaption) {
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.objectName(), QStringLiteral("ReminderForm"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Memvane v0.2.0"));
    EXPECT_EQ(form.size(), QSize(266, 166));
    EXPECT_EQ(form.windowType(), Qt::Tool);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(MainFormTest, EveryWindowShowsTheBellAsItsIcon) {
    ASSERT_FALSE(QGuiApplication::windowIcon().isNull());
    // The icons are compared as images because QImage compares pixels, whereas QPixmap has no such
    // comparison.
    const QImage bell = form.ImageList1.image(0).pixmap(16).toImage();
    // The casts give the braced list one element type; three different pointer types would not
    // compile here.
    for (const QWidget* window : {static_cast<QWidget*>(&form), static_cast<QWidget*>(&about),
                                  static_cast<QWidget*>(&pending)}) {
        EXPECT_EQ(window->windowIcon().pixmap(16).toImage(), bell)
            << window->objectName().toStdString();
    }
}

TEST_F(MainFormTest, TheDueCheckTimerCountsASecondFromCreation) {
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(form.Timer1->enabled());
    EXPECT_TRUE(form.Timer1->isCounting());
}

TEST_F(MainFormTest, TheTrayIconStartsIdleWithItsHintAndMenu) {
    TrayIcon& tray = *form.CoolTrayIcon1;
    EXPECT_TRUE(tray.isVisible());
    EXPECT_EQ(tray.iconList(), &form.ImageList1);
    EXPECT_EQ(tray.iconIndex(), 0);
    // Copies of one QIcon share a cache key, so equal keys mean the tray shows the list's own
    // image and not a lookalike.
    EXPECT_EQ(tray.currentIcon().cacheKey(), form.ImageList1.image(0).cacheKey());
    EXPECT_TRUE(tray.cycleIcons());
    EXPECT_EQ(tray.cycleInterval(), 500);
    EXPECT_EQ(tray.hint(), QStringLiteral("Memvane"));
    EXPECT_EQ(tray.popupMenu(), form.PopupMenu1);
    // Cycling is already on, but a list of one image has nothing to change to; the second list has
    // two.
    EXPECT_EQ(form.ImageList1.count(), 1);
    EXPECT_EQ(form.ImageList2.count(), 2);
}

TEST_F(MainFormTest, FormCreateOpensTheGivenFileWithoutTouchingIt) {
    EXPECT_EQ(form.reminderIni().FileName(), folder.File("Memvane.ini"));
    // The folder was fresh, so an empty one shows that building the window wrote no file.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

TEST_F(MainFormTest, ControlsBuiltAtTheFirstShowingShowTheMomentOfCreationUntilOpened) {
    // The moment is noted before the clock moves, to be compared with what the pickers show later.
    const std::string created = PickerKey(clock.Now(), clock.Now());
    // Nothing of the window is built while the program sits in the tray.
    EXPECT_EQ(form.MessageMemo, nullptr);
    EXPECT_EQ(form.DatePicker, nullptr);

    // An hour changes the key's hour digits, so the creation time and the present cannot be
    // mistaken for each other below.
    clock.AdvanceSeconds(3600);
    form.ensureControls();
    ASSERT_NE(form.DatePicker, nullptr);
    // In a key such as 20240305130000 the first twelve characters run from the year to the minute,
    // so the seconds are left out of the comparison.
    EXPECT_EQ(PickerKey(form.DatePicker->Value(), form.TimePicker->Value()).substr(0, 12),
              created.substr(0, 12));
    EXPECT_TRUE(form.AddReminderButton->isEnabled());
    EXPECT_FALSE(form.DismissReminderButton->isEnabled());

    // Opening moves the pickers on to the clock's present time, an hour after creation.
    form.Open1Click();
    EXPECT_EQ(PickerKey(form.DatePicker->Value(), form.TimePicker->Value()).substr(0, 12),
              PickerKey(clock.Now(), clock.Now()).substr(0, 12));
    form.hide();
}

TEST(MainFormDefaultFileTest, TheReminderFileIsBesideTheRealExecutableAndNotCreated) {
    const std::filesystem::path expected =
        std::filesystem::canonical("/proc/self/exe").parent_path() / "Memvane.ini";
    // With a file already there, the last check could not tell whether the window had created it.
    if (std::filesystem::exists(expected)) {
        GTEST_SKIP() << "a reminder file lies beside the test program already";
    }
    ManualClock clock;
    // The empty path makes the window choose its default file, which is why this test does without
    // the fixture and its folder.
    TReminderForm form(ReminderFormContext{clock, LocaleValues{}, {}});
    form.CoolTrayIcon1->watch().stop();
    EXPECT_EQ(form.reminderIni().FileName(), expected);
    EXPECT_FALSE(std::filesystem::exists(expected));
}

// --- Menu --------------------------------------------------------------------

TEST_F(MainFormTest, TheMenuHasItsFiveItemsInOrderWithoutShortcuts) {
    const QList<QAction*> items = form.PopupMenu1->actions();
    // Stops the test on a wrong count, so the loop below cannot index past the five captions.
    ASSERT_EQ(items.size(), 5);
    const QList<QAction*> expected{form.Open1, form.Pending1, form.N1, form.About1, form.Exit1};
    EXPECT_EQ(items, expected);
    const char* captions[] = {"&Open", "&Pending", "", "&About", "E&xit"};
    for (qsizetype i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(captions[i]);
        EXPECT_EQ(items[i]->text(), QString::fromLatin1(captions[i]));
        // The third item, index 2, is the separator, which has an empty caption.
        EXPECT_EQ(items[i]->isSeparator(), i == 2);
        EXPECT_TRUE(items[i]->shortcut().isEmpty());
        EXPECT_TRUE(items[i]->isEnabled());
    }
}

TEST_F(MainFormTest, OpenIsTheDefaultItemDrawnInBold) {
    EXPECT_EQ(form.PopupMenu1->defaultAction(), form.Open1);
}

TEST_F(MainFormTest, OpenShowsTheHiddenWindow) {
    form.Open1->trigger();
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormTest, ADoubleClickOnTheIconOpensTheWindow) {
    // The activation is handed over directly, as there is no tray here to send a double click.
    form.CoolTrayIcon1->handleActivation(QSystemTrayIcon::DoubleClick);
    EXPECT_TRUE(form.isVisible());
}

TEST_F(MainFormTest, PendingAndAboutShowTheirWindows) {
    form.Pending1->trigger();
    EXPECT_TRUE(pending.isVisible());
    EXPECT_FALSE(about.isVisible());
    form.About1->trigger();
    EXPECT_TRUE(about.isVisible());
    // Already visible: shown again, still there.
    form.About1->trigger();
    EXPECT_TRUE(about.isVisible());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, ExitEndsTheProgramWithoutTheCloseQuery) {
    form.Open1->trigger();
    form.CoolTrayIcon1->setHint(QStringLiteral("Memvane - Pending Reminders"));
    const int code = RunLoop([&] { form.Exit1->trigger(); });
    EXPECT_EQ(code, 0);
    // The close query would have hidden the window and reset the hint.
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.CoolTrayIcon1->hint(), QStringLiteral("Memvane - Pending Reminders"));
}

// --- Close query -------------------------------------------------------------

TEST_F(MainFormTest, ACloseRequestToTheVisibleWindowHidesItAndAsksForAQuickCheck) {
    form.Open1->trigger();
    form.CoolTrayIcon1->setHint(QStringLiteral("Memvane - Pending Reminders"));
    // Interval and enabled state are both set to the opposite of what is expected, so the close
    // itself must have changed them.
    form.Timer1->setInterval(30000);
    form.Timer1->setEnabled(false);

    // The loop must stop before the quick check's second is up, since a completed check would set
    // the interval back to 30000.
    const int code = RunLoop([&] { form.close(); }, 200);

    EXPECT_EQ(code, kLoopTimedOut);  // the program goes on
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.CoolTrayIcon1->hint(), QStringLiteral("Memvane"));
    EXPECT_EQ(form.Timer1->interval(), 1000);
    EXPECT_TRUE(form.Timer1->enabled());
}

// Also what a wake-up from sleep asks for: after a completed check, and
// after a failed one that left the timer off.
TEST_F(MainFormTest, AQuickCheckRequestRearmsTheTimerForASecond) {
    for (const bool enabled : {true, false}) {
        form.Timer1->setInterval(30000);
        form.Timer1->setEnabled(enabled);
        form.requestQuickCheck();
        EXPECT_EQ(form.Timer1->interval(), 1000);
        EXPECT_TRUE(form.Timer1->enabled());
        EXPECT_TRUE(form.Timer1->isCounting());
    }
}

TEST_F(MainFormTest, TheVisiblePathRefusesTheClose) {
    form.Open1->trigger();
    // Starts as true, so the false below must have been written by the query.
    bool canClose = true;
    form.FormCloseQuery(canClose);
    EXPECT_FALSE(canClose);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, ACloseRequestToTheHiddenWindowEndsTheProgram) {
    // Code 0 means the loop was ended by the close and did not run into its time limit.
    const int code = RunLoop([&] { form.close(); });
    EXPECT_EQ(code, 0);
}

TEST_F(MainFormTest, TheHiddenPathAcceptsTheClose) {
    bool canClose = true;
    // Qt's event loop can be told to quit only while it runs, so the query is passed to RunLoop
    // and not called beforehand.
    const int code = RunLoop([&] { form.FormCloseQuery(canClose); });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(canClose);
}

}  // namespace
}  // namespace memvane

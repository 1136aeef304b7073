/*
 * Checks what opening the reminder window does to its caption, pickers, memo, buttons, tray icon
 * and timer. A test writes the reminder file, runs the due check, which sets the current key, and
 * then opens the window, which looks for a due line and shows it. The order matters: with no due
 * check before it, an opening has no current key and looks for nothing. The form, clock and
 * collected errors come from the fixture.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "ReminderFormFixture.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"

namespace memvane::testing {
namespace {

// Present moment: 5 March 2024, 14:07:09.480.
class ReminderFormShowTest : public ReminderFormFixture {
protected:
    // This and inEntryMode() ask for exact opposites on three buttons, so a half-switched window
    // satisfies neither and fails whichever one a test expects.
    bool inReminderMode() const {
        return !addButton()->isEnabled() && deleteButton()->isEnabled() &&
               laterButton()->isEnabled();
    }
    bool inEntryMode() const {
        return addButton()->isEnabled() && !deleteButton()->isEnabled() &&
               !laterButton()->isEnabled();
    }
    void expectPickersAt(const QDate& date, const QTime& time) const {
        EXPECT_EQ(datePicker()->date(), date);
        EXPECT_EQ(timePicker()->time(), time);
    }
    void expectPickersAtPresent() const {
        expectPickersAt(QDate(2024, 3, 5), QTime(14, 7, 9, 480));
    }
};

TEST_F(ReminderFormShowTest, ShowsTheFirstDueReminderAndHoldsTheBlinking) {
    // Of the two due lines the first in the file wins, not the earliest: 09:00 is shown although
    // 07:00 stands below it, and the line for 6 March above both is passed over.
    writeIni(
        "[Reminders]\r\n"
        "20240306090000=not yet\r\n"
        "20240305090000=Call Bob&#13;&#10;re: budget\r\n"
        "20240305070000=due too, but later in the file\r\n");
    runDueCheck();
    ASSERT_EQ(trayOf(*form_).iconList(), &form_->alertIcons());
    ASSERT_TRUE(trayOf(*form_).cycleIcons());
    // Moves the blinking to the second picture, so that index 0 after the opening shows a real
    // reset.
    trayOf(*form_).cycleStep();
    ASSERT_EQ(trayOf(*form_).iconIndex(), 1);

    openWindow();

    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(form_->windowTitle(), "Mar 5, 2024 9:00:00 am");
    expectPickersAt(QDate(2024, 3, 5), QTime(9, 0, 0, 0));
    // The encoded carriage return and line feed become one line break and the text ends with
    // another, hence three blocks: Call Bob, re: budget and an empty one.
    EXPECT_EQ(memoEdit()->toPlainText(), "Call Bob\nre: budget\n");
    EXPECT_EQ(memoEdit()->blockCount(), 3);
    EXPECT_TRUE(inReminderMode());
    EXPECT_EQ(form_->currentReminderKey(), "20240305090000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    // The alert set stays, steady on its first picture.
    EXPECT_EQ(trayOf(*form_).iconList(), &form_->alertIcons());
    EXPECT_EQ(trayOf(*form_).iconIndex(), 0);
    EXPECT_FALSE(trayOf(*form_).cycleIcons());
    EXPECT_FALSE(trayOf(*form_).isCycleTimerRunning());
    EXPECT_TRUE(timerOf(*form_).enabled());
}

TEST_F(ReminderFormShowTest, AReminderIsDueOnlyOnceItsSecondHasPassed) {
    // The clock stands at 14:07:09.480. The key ending in 140709 names the running second and is
    // not due yet, although 480 ms of it have gone; 140708 is due, so the second line is shown.
    writeIni("[Reminders]\r\n20240305140709=this second\r\n20240305140708=last second\r\n");
    runDueCheck();
    openWindow();
    EXPECT_EQ(form_->shownReminderKey(), "20240305140708");
    EXPECT_EQ(memoEdit()->toPlainText(), "last second\n");
}

TEST_F(ReminderFormShowTest, TextsWrittenOnWindowsAreReadAsWindows1252) {
    // Code 128 tells the character sets apart: Windows-1252 has the euro sign there, Latin-1 a
    // control character. Code 233 is the same letter in both.
    writeIni("[Reminders]\r\n20240305090000=Caf&#233; &#128;5&#13;&#10;&#9;done\r\n");
    runDueCheck();
    openWindow();
    EXPECT_EQ(memoEdit()->toPlainText(), QString::fromUtf8("Caf\u00e9 \u20ac5\n\tdone\n"));
}

TEST_F(ReminderFormShowTest, CaptionMonthNamesInTheLocalesEightBitCharacterSet) {
    LocaleValues german;
    german.shortMonthNames[2] = "M\xE4r";  // Latin-1, as a de_DE locale without UTF-8 gives it
    // The locale is handed over at construction, so this test needs a form of its own and ticks
    // that form's timer.
    TReminderForm form(ReminderFormContext{clock_, german, iniPath()});
    writeIni("[Reminders]\r\n20240305090000=x\r\n");
    tick(timerOf(form));
    form.open();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("M\u00e4r 5, 2024 9:00:00 am"));
}

TEST_F(ReminderFormShowTest, NothingDueLeavesWindowAsItWasButStillStopsTheBlinking) {
    writeIni("[Reminders]\r\n20240306090000=tomorrow\r\n");
    runDueCheck();
    // A current key need not be due: the check leaves tomorrow's here, and that is enough for the
    // opening to stop the blinking.
    ASSERT_EQ(form_->currentReminderKey(), "20240306090000");
    memoEdit()->setPlainText("draft");
    // The pickers must follow the clock to the opening: 14:07:09.480 plus 5 seconds gives
    // 14:07:14.480.
    clock_.advanceSeconds(5);

    openWindow();

    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->windowTitle(), "Memvane v0.2.0");
    EXPECT_EQ(memoEdit()->toPlainText(), "draft");
    EXPECT_TRUE(inEntryMode());
    expectPickersAt(QDate(2024, 3, 5), QTime(14, 7, 14, 480));
    EXPECT_FALSE(trayOf(*form_).cycleIcons());
    EXPECT_TRUE(form_->shownReminderKey().empty());
}

TEST_F(ReminderFormShowTest, WithoutCurrentKeyNothingIsLookedForAndTheTimerIsLeftAlone) {
    writeIni("[Reminders]\r\n20240305090000=due, but no due check has run\r\n");
    // Turned off so that a restart by the opening would show. Without a current key the tray's
    // cycling is left as it was too.
    timerOf(*form_).setEnabled(false);
    openWindow();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_TRUE(inEntryMode());
    EXPECT_EQ(form_->windowTitle(), "Memvane v0.2.0");
    expectPickersAtPresent();
    EXPECT_TRUE(trayOf(*form_).cycleIcons());
    EXPECT_FALSE(timerOf(*form_).enabled());
}

TEST_F(ReminderFormShowTest, ShowingRestartsATimerThatAFailedCheckLeftStopped) {
    writeIni("[Reminders]\r\n20240305090000=x\r\n");
    runDueCheck();
    timerOf(*form_).setEnabled(false);
    const int interval = timerOf(*form_).interval();
    openWindow();
    EXPECT_TRUE(timerOf(*form_).enabled());
    EXPECT_EQ(timerOf(*form_).interval(), interval);
}

TEST_F(ReminderFormShowTest, OpenWhileVisibleChangesNothing) {
    writeIni("[Reminders]\r\n20240305090000=x\r\n");
    runDueCheck();
    openWindow();
    // Each value set from here on differs from what a fresh opening would leave: 9:00 in the
    // picker, x in the memo and a steady icon.
    timePicker()->setValue(at(2024, 3, 5, 21, 30, 0));
    memoEdit()->setPlainText("edited");
    trayOf(*form_).setCycleIcons(true);
    openWindow();
    EXPECT_EQ(timePicker()->time(), QTime(21, 30));
    EXPECT_EQ(memoEdit()->toPlainText(), "edited");
    EXPECT_TRUE(trayOf(*form_).cycleIcons());
}

// Back from being minimised by "&Open" (a tray double-click, a second
// start): typing goes into the memo, whatever control had the focus.
TEST_F(ReminderFormShowTest, ComingBackFromMinimisedPutsTheFocusInTheMemo) {
    openWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    datePicker()->setFocus(Qt::MouseFocusReason);
    // Without this the last check could pass with the focus never having left the memo.
    ASSERT_NE(form_->focusWidget(), memoEdit());
    form_->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(form_->isMinimized());

    openWindow();

    EXPECT_FALSE(form_->isMinimized());
    EXPECT_EQ(form_->focusWidget(), memoEdit());
}

// A due line the show logic cannot convert: the error is shown, the window
// appears, and what the steps before the failure did stays done.
struct FailureRow {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    const char* file;
    const char* key;
    const char* error;
    const char* caption;  // after the failure
    // 9:00 only where the key itself was converted before the failure, otherwise the present time.
    QTime pickerTime;
};

class ReminderFormShowFailureTest : public ReminderFormShowTest,
                                    public ::testing::WithParamInterface<FailureRow> {};

TEST_P(ReminderFormShowFailureTest, ErrorIsReportedAndTheWindowShowsAllTheSame) {
    const FailureRow& row = GetParam();
    // An earlier reminder was shown and the window closed: reminder mode.
    writeIni("[Reminders]\r\n20240305080000=earlier\r\n");
    showDueReminder();
    form_->close();
    ASSERT_FALSE(form_->isVisible());
    writeIni(row.file);
    runDueCheck();  // fails on the same line and leaves the timer stopped
    ASSERT_EQ(errors_.size(), 1);
    ASSERT_FALSE(timerOf(*form_).enabled());
    errors_.clear();

    openWindow();

    EXPECT_TRUE(form_->isVisible());
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.front().toStdString(), row.error);
    EXPECT_EQ(form_->currentReminderKey(), row.key);
    EXPECT_FALSE(trayOf(*form_).cycleIcons());
    EXPECT_EQ(form_->windowTitle().toStdString(), row.caption);
    EXPECT_EQ(timePicker()->time(), row.pickerTime);
    // Memo and mode still those of the reminder shown before, and so is the
    // reminder the buttons act on.
    EXPECT_EQ(memoEdit()->toPlainText(), "earlier\n");
    EXPECT_FALSE(addButton()->isEnabled());
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
    // Unlike a successful opening, a failed one does not get as far as restarting the timer.
    EXPECT_FALSE(timerOf(*form_).enabled());
}

// The rows fail at different steps. Month 13 and the hour ab stop the conversion of the key, so
// the caption still says 8:00 from the earlier reminder and the time picker holds the present. In
// the third row the key is good, so caption and picker already stand at 9:00 when the character
// code 1x in the text fails and the memo keeps its old text.
INSTANTIATE_TEST_SUITE_P(
    Lines, ReminderFormShowFailureTest,
    ::testing::Values(FailureRow{"KeyParse", "[Reminders]\r\n20231301120000=x\r\n",
                                 "20231301120000",
                                 "''2023/13/1 12:0:0.0'' is not a valid date and time.",
                                 "Mar 5, 2024 8:00:00 am", QTime(14, 7, 9, 480)},
                      FailureRow{"HourNotANumber", "[Reminders]\r\n20230305ab0000=x\r\n",
                                 "20230305ab0000", "'ab' is not a valid integer value.",
                                 "Mar 5, 2024 8:00:00 am", QTime(14, 7, 9, 480)},
                      FailureRow{"Decoding", "[Reminders]\r\n20240305090000=bad&#1x;\r\n",
                                 "20240305090000", "'1x' is not a valid integer value.",
                                 "Mar 5, 2024 9:00:00 am", QTime(9, 0)}),
    [](const ::testing::TestParamInfo<FailureRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane::testing

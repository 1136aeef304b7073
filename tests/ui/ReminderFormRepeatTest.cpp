#include <gtest/gtest.h>

#include <QApplication>
#include <QFrame>
#include <QKeySequence>
#include <QTest>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ReminderFormFixture.h"
#include "RepeatMenus.h"
#include "StandInNotificationServer.h"
#include "platform/DesktopNotifier.h"
#include "platform/Timer.h"
#include "store/ReminderIni.h"
#include "store/RepeatEntry.h"
#include "store/RepeatRule.h"

namespace memvane::testing {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::string>;

// How a reminder repeats, set and shown in the reminder window. Present
// moment: Tuesday, 5 March 2024, 14:07:09.480.
class ReminderFormRepeatTest : public ReminderFormFixture {
protected:
    ~ReminderFormRepeatTest() override { closePopups(); }

    Entries reminders() const { return ReminderIni(iniPath()).ReadAllEntries(kRemindersSection); }
    Entries repeats() const { return ReminderIni(iniPath()).ReadAllEntries(kRepeatSection); }

    RepeatMenu& repeatMenu() const { return findPart<RepeatMenu>(*form_, "RepeatMenu"); }
    static std::string checked(const QMenu& menu) { return checkedItem(menu).toStdString(); }
    std::string memoHint() const { return memoEdit()->toolTip().toStdString(); }
    std::string deleteHint() const { return deleteButton()->toolTip().toStdString(); }

    // What a right-click at `place` in `control` pops up, the click given
    // to the window as the mouse gives it.
    QMenu* rightClickOn(QWidget* control, QPoint place) const {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          control->mapTo(form_.get(), place));
        return openPopup();
    }
    // The "Repeat" submenu of the memo's own context menu.
    RepeatMenu* repeatFromMemoMenu() const {
        QMenu* menu = rightClickOn(memoEdit()->viewport(), QPoint(20, 20));
        EXPECT_NE(menu, nullptr) << "no context menu on the memo";
        return repeatSubmenuOf(menu);
    }
    // The "Repeat" submenu of the menu of a right-click beside the controls,
    // on the panel that holds the buttons.
    RepeatMenu* repeatFromWindowMenu() const {
        QMenu* menu = rightClickOn(&findPart<QFrame>(*form_, "Panel1"), QPoint(1, 1));
        EXPECT_NE(menu, nullptr) << "no context menu on the window";
        return repeatSubmenuOf(menu);
    }

    void openForEntry() {
        openWindow();
        ASSERT_TRUE(form_->isVisible());
        ASSERT_TRUE(addButton()->isEnabled());
    }
};

// --- Entry mode: the choice goes with Add Reminder -------------------------

struct EntryRow {
    const char* item;
    const char* rule;
    const char* hint;
};

class EntryRepeatTest : public ReminderFormRepeatTest,
                        public ::testing::WithParamInterface<EntryRow> {};

TEST_P(EntryRepeatTest, AddReminderFilesTheChosenRuleThenTheChoiceIsNeverAgain) {
    const EntryRow& row = GetParam();
    writeIni("[Reminders]\r\n20240306090000=tomorrow\r\n");
    openForEntry();
    RepeatMenu* repeat = repeatFromMemoMenu();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(repeat->title(), "Repeat");
    EXPECT_EQ(visibleItems(*repeat),
              (QStringList{"Never", "Every day", "Every weekday", "Every week", "Every month",
                           "Every month on the last day", "Every year"}));
    EXPECT_EQ(checked(*repeat), "Never");
    EXPECT_TRUE(deleteHint().empty()) << "nothing to delete in entry mode";

    ASSERT_TRUE(choose(*repeat, QString::fromLatin1(row.item)));
    EXPECT_EQ(checked(repeatMenu()), row.item);
    EXPECT_EQ(memoHint(), row.hint);
    EXPECT_EQ(iniBytes(), "[Reminders]\r\n20240306090000=tomorrow\r\n") << "held until added";

    memoEdit()->setPlainText(QStringLiteral("Water the plants"));
    click(addButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(reminders(), (Entries{"20240306090000=tomorrow", "20240305140709=Water the plants"}));
    EXPECT_EQ(repeats(), (Entries{std::string("20240305140709=") + row.rule}));

    // The next text typed starts as one that does not repeat.
    EXPECT_EQ(checked(repeatMenu()), "Never");
    EXPECT_TRUE(memoHint().empty());
    openForEntry();
    memoEdit()->setPlainText(QStringLiteral("once"));
    click(addButton());
    EXPECT_EQ(repeats(), (Entries{std::string("20240305140709=") + row.rule}));
}

const EntryRow kEntryRows[] = {
    {"Every day", "FREQ=DAILY", "Repeats every day"},
    {"Every weekday", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "Repeats every weekday"},
    {"Every week", "FREQ=WEEKLY", "Repeats every week"},
    {"Every month", "FREQ=MONTHLY", "Repeats every month"},
    {"Every month on the last day", "FREQ=MONTHLY;BYMONTHDAY=-1",
     "Repeats every month on the last day"},
    {"Every year", "FREQ=YEARLY", "Repeats every year"},
};

INSTANTIATE_TEST_SUITE_P(Choices, EntryRepeatTest, ::testing::ValuesIn(kEntryRows),
                         [](const ::testing::TestParamInfo<EntryRow>& row) {
                             std::string name = row.param.item;
                             std::erase(name, ' ');
                             return name;
                         });

// Ctrl+R pops the menu up at the memo's text cursor; the arrows and Enter
// choose, and the typing goes on in the memo.
TEST_F(ReminderFormRepeatTest, CtrlRChoosesByTheKeyboard) {
    openForEntry();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClicks(memoEdit(), "Stand up");
    QTest::keyClick(memoEdit(), Qt::Key_R, Qt::ControlModifier);

    QMenu* popup = openPopup();
    ASSERT_EQ(popup, &repeatMenu());
    const QPoint cursor =
        memoEdit()->viewport()->mapToGlobal(memoEdit()->cursorRect().bottomLeft());
    EXPECT_EQ(popup->pos(), cursor);
    for (int step = 0; step < 6 && (popup->activeAction() == nullptr ||
                                    popup->activeAction()->text() != "Every weekday");
         ++step) {
        QTest::keyClick(popup, Qt::Key_Down);
    }
    ASSERT_NE(popup->activeAction(), nullptr);
    ASSERT_EQ(popup->activeAction()->text(), "Every weekday");
    QTest::keyClick(popup, Qt::Key_Return);
    EXPECT_EQ(openPopup(), nullptr);
    EXPECT_EQ(checked(repeatMenu()), "Every weekday");
    EXPECT_EQ(memoHint(), "Repeats every weekday");

    QTest::keyClicks(memoEdit(), " at 11");
    click(addButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(reminders(), (Entries{"20240305140709=Stand up at 11"}));
    EXPECT_EQ(repeats(), (Entries{"20240305140709=FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}));
}

// "Every month" from the 29th, 30th or 31st leaves out the months without
// that day, as RFC 5545 has it: its item says so when the series would
// start on such a day, beside "Every month on the last day". The day is the
// pickers' while a new reminder is typed, read when the menu opens.
struct StartDayRow {
    const char* name;
    int day;
    const char* monthItem;
};

class StartDayTest : public ReminderFormRepeatTest,
                     public ::testing::WithParamInterface<StartDayRow> {};

TEST_P(StartDayTest, EveryMonthSaysWhichMonthsItLeavesOut) {
    openForEntry();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    datePicker()->setValue(at(2024, 3, GetParam().day, 0, 0, 0));
    QTest::keyClick(memoEdit(), Qt::Key_R, Qt::ControlModifier);
    QMenu* popup = openPopup();
    ASSERT_EQ(popup, &repeatMenu());
    EXPECT_EQ(visibleItems(*popup),
              (QStringList{"Never", "Every day", "Every weekday", "Every week",
                           GetParam().monthItem, "Every month on the last day", "Every year"}));
    // The note is part of the choice: choosing it files "every month".
    ASSERT_TRUE(choose(*popup, QString::fromUtf8(GetParam().monthItem)));
    EXPECT_EQ(repeatMenu().rule(), RepeatRule::of(RepeatChoice::Month));
    EXPECT_EQ(memoHint(), "Repeats every month");

    // Set to the 5th, the menu no longer warns.
    datePicker()->setValue(at(2024, 3, 5, 0, 0, 0));
    QTest::keyClick(memoEdit(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(openPopup(), &repeatMenu());
    EXPECT_EQ(checked(repeatMenu()), "Every month");
}

const StartDayRow kStartDayRows[] = {
    {"The28th", 28, "Every month"},
    {"The29th", 29, "Every month (in February only in leap years)"},
    {"The30th", 30, "Every month (never in February)"},
    {"The31st", 31, "Every month (only in months of 31 days)"},
};

INSTANTIATE_TEST_SUITE_P(Days, StartDayTest, ::testing::ValuesIn(kStartDayRows),
                         [](const ::testing::TestParamInfo<StartDayRow>& row) {
                             return std::string(row.param.name);
                         });

// A shown reminder's series goes on from the occurrence's scheduled time,
// even when it was snoozed to another day: that is the day the note tells.
TEST_F(ReminderFormRepeatTest, TheNoteFollowsTheShownOccurrencesScheduledDay) {
    writeIni(
        "[Reminders]\r\n20240301090000=Rent\r\n"
        "[Repeat]\r\n20240301090000=FREQ=WEEKLY RECURRENCE-ID=20240229T090000\r\n");
    showDueReminder();
    ASSERT_EQ(form_->shownReminderKey(), "20240301090000");
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
    QTest::keyClick(memoEdit(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_EQ(openPopup(), &repeatMenu());
    EXPECT_TRUE(visibleItems(repeatMenu()).contains("Every month (in February only in leap years)"))
        << visibleItems(repeatMenu()).join(" | ").toStdString();
}

// Every part of the window without a menu of its own gives the window's
// menu, which holds "Repeat" alone: the panels, and the buttons, enabled or
// not, in either mode.
TEST_F(ReminderFormRepeatTest, ARightClickBesideTheTextGivesTheWindowsMenu) {
    writeIni("[Reminders]\r\n20240305090000=Water\r\n");
    for (const bool reminderMode : {false, true}) {
        if (reminderMode) {
            showDueReminder();
        } else {
            openForEntry();
        }
        for (const char* name : {"Panel1", "DateTimeSelectorPanel", "DismissReminderButton",
                                 "RemindLaterButton", "AddReminderButton"}) {
            QMenu* menu = rightClickOn(&findPart<QWidget>(*form_, name), QPoint(1, 1));
            ASSERT_NE(menu, nullptr) << name << (reminderMode ? " in reminder mode" : "");
            EXPECT_EQ(menu->objectName(), "WindowMenu") << name;
            EXPECT_EQ(menu->actions().size(), 1) << name;
            EXPECT_EQ(repeatSubmenuOf(menu), &repeatMenu()) << name;
            closePopups();
        }
        form_->hide();
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// --- Reminder mode: a choice changes the file at once -----------------------

TEST_F(ReminderFormRepeatTest, AShownReminderRepeatsAtOnceAndNeverEndsTheSeries) {
    const std::string reminderLines = "[Reminders]\r\n20240305090000=Water the plants\r\n";
    writeIni(reminderLines);
    showDueReminder();
    EXPECT_EQ(checked(repeatMenu()), "Never");
    EXPECT_TRUE(memoHint().empty());
    EXPECT_EQ(deleteHint(), "Deletes this reminder");

    RepeatMenu* repeat = repeatFromWindowMenu();
    ASSERT_NE(repeat, nullptr);
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every week")));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(repeats(), (Entries{"20240305090000=FREQ=WEEKLY"}));
    EXPECT_EQ(reminders(), (Entries{"20240305090000=Water the plants"}));
    EXPECT_EQ(checked(repeatMenu()), "Every week");
    EXPECT_EQ(memoHint(), "Repeats every week");
    EXPECT_EQ(deleteHint(), "Deletes this occurrence; the next comes on 2024-03-12 09:00:00 am");
    // Still this reminder, in reminder mode, with a quick re-check to come.
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    EXPECT_EQ(timerOf(*form_).interval(), 1000);

    repeat = repeatFromMemoMenu();
    ASSERT_NE(repeat, nullptr);
    EXPECT_EQ(checked(*repeat), "Every week");
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Never")));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_TRUE(repeats().empty());
    EXPECT_EQ(reminders(), (Entries{"20240305090000=Water the plants"}));
    EXPECT_EQ(checked(repeatMenu()), "Never");
    EXPECT_TRUE(memoHint().empty());
    EXPECT_EQ(deleteHint(), "Deletes this reminder");

    click(deleteButton());
    EXPECT_TRUE(reminders().empty()) << "the series ended: nothing comes next";
}

// --- Delete Reminder says beforehand what it files, and files it -----------

struct DeleteRow {
    const char* name;
    const char* file;
    const char* checked;
    const char* memoHint;
    const char* deleteHint;
    Entries remindersAfter;
    Entries repeatsAfter;
};

class DeleteRepeatingTest : public ReminderFormRepeatTest,
                            public ::testing::WithParamInterface<DeleteRow> {};

TEST_P(DeleteRepeatingTest, TheHintTellsWhatDeleteReminderFiles) {
    const DeleteRow& row = GetParam();
    writeIni(row.file);
    showDueReminder();
    EXPECT_EQ(checked(repeatMenu()), row.checked);
    EXPECT_EQ(memoHint(), row.memoHint);
    EXPECT_EQ(deleteHint(), row.deleteHint);

    click(deleteButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(reminders(), row.remindersAfter);
    EXPECT_EQ(repeats(), row.repeatsAfter);
    // Back in entry mode: the next text does not repeat, and no hint is left.
    EXPECT_EQ(checked(repeatMenu()), "Never");
    EXPECT_TRUE(memoHint().empty());
    EXPECT_TRUE(deleteHint().empty());
}

const DeleteRow kDeleteRows[] = {
    {"Weekly",
     "[Reminders]\r\n20240305090000=Water\r\n[Repeat]\r\n20240305090000=FREQ=WEEKLY\r\n",
     "Every week",
     "Repeats every week",
     "Deletes this occurrence; the next comes on 2024-03-12 09:00:00 am",
     {"20240312090000=Water"},
     {"20240312090000=FREQ=WEEKLY"}},
    {"WeekdayOnATuesday",
     "[Reminders]\r\n20240305090000=Stand up\r\n"
     "[Repeat]\r\n20240305090000=FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR\r\n",
     "Every weekday",
     "Repeats every weekday",
     "Deletes this occurrence; the next comes on 2024-03-06 09:00:00 am",
     {"20240306090000=Stand up"},
     {"20240306090000=FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"}},
    {"Monthly",
     "[Reminders]\r\n20240305090000=Rent\r\n[Repeat]\r\n20240305090000=FREQ=MONTHLY\r\n",
     "Every month",
     "Repeats every month",
     "Deletes this occurrence; the next comes on 2024-04-05 09:00:00 am",
     {"20240405090000=Rent"},
     {"20240405090000=FREQ=MONTHLY"}},
    // A rule that has no name shows as itself, checked.
    {"EveryOtherWeek",
     "[Reminders]\r\n20240305090000=Bins\r\n[Repeat]\r\n20240305090000=FREQ=WEEKLY;INTERVAL=2\r\n",
     "FREQ=WEEKLY;INTERVAL=2",
     "Repeats FREQ=WEEKLY;INTERVAL=2",
     "Deletes this occurrence; the next comes on 2024-03-19 09:00:00 am",
     {"20240319090000=Bins"},
     {"20240319090000=FREQ=WEEKLY;INTERVAL=2"}},
    // Snoozed to 14:17:09 from its 9:00 occurrence: the series keeps its
    // schedule.
    {"Snoozed",
     "[Reminders]\r\n20240305140000=Water\r\n"
     "[Repeat]\r\n20240305140000=FREQ=WEEKLY RECURRENCE-ID=20240305T090000\r\n",
     "Every week",
     "Repeats every week",
     "Deletes this occurrence; the next comes on 2024-03-12 09:00:00 am",
     {"20240312090000=Water"},
     {"20240312090000=FREQ=WEEKLY"}},
    {"LastOfItsSeries",
     "[Reminders]\r\n20240305090000=Once more\r\n"
     "[Repeat]\r\n20240305090000=FREQ=DAILY;UNTIL=20240305T235959\r\n",
     "FREQ=DAILY;UNTIL=20240305T235959",
     "Repeats FREQ=DAILY;UNTIL=20240305T235959",
     "Deletes this reminder, the last of its series",
     {},
     {}},
    // Week numbers are not followed: the series counts as ended.
    {"WeekNumbers",
     "[Reminders]\r\n20240305090000=Plan\r\n"
     "[Repeat]\r\n20240305090000=FREQ=YEARLY;BYWEEKNO=10;BYDAY=TU\r\n",
     "FREQ=YEARLY;BYWEEKNO=10;BYDAY=TU",
     "Repeats FREQ=YEARLY;BYWEEKNO=10;BYDAY=TU",
     "Deletes this reminder, the last of its series",
     {},
     {}},
    // The last day of every month: February too.
    {"MonthEnd",
     "[Reminders]\r\n20240131090000=Rent\r\n"
     "[Repeat]\r\n20240131090000=FREQ=MONTHLY;BYMONTHDAY=-1\r\n",
     "Every month on the last day",
     "Repeats every month on the last day",
     "Deletes this occurrence; the next comes on 2024-03-31 09:00:00 am",
     {"20240331090000=Rent"},
     {"20240331090000=FREQ=MONTHLY;BYMONTHDAY=-1"}},
    {"OneShot",
     "[Reminders]\r\n20240305090000=Once\r\n",
     "Never",
     "",
     "Deletes this reminder",
     {},
     {}},
};

INSTANTIATE_TEST_SUITE_P(Rules, DeleteRepeatingTest, ::testing::ValuesIn(kDeleteRows),
                         [](const ::testing::TestParamInfo<DeleteRow>& row) {
                             return std::string(row.param.name);
                         });

// The next occurrence is the one after the moment the hint is shown, not
// after the moment the window opened.
TEST_F(ReminderFormRepeatTest, TheDeleteHintFollowsTheClock) {
    writeIni("[Reminders]\r\n20240305090000=Walk\r\n[Repeat]\r\n20240305090000=FREQ=DAILY\r\n");
    showDueReminder();
    EXPECT_EQ(deleteHint(), "Deletes this occurrence; the next comes on 2024-03-06 09:00:00 am");
    clock_.set(at(2024, 3, 6, 9, 30, 0));
    QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), deleteButton()->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(deleteButton(), &hint);
    EXPECT_EQ(deleteHint(), "Deletes this occurrence; the next comes on 2024-03-07 09:00:00 am");
    click(deleteButton());
    EXPECT_EQ(reminders(), (Entries{"20240307090000=Walk"}));
}

// Every hour of 30 February: libical would search it for a minute. The
// window shows the reminder at once, tells on standard error, once, why its
// series cannot be followed, and keeps the rule until Delete Reminder ends
// the series.
TEST_F(ReminderFormRepeatTest, ARuleThatCannotBeFollowedIsToldOnceAndCountsAsEnded) {
    const std::string rule =
        "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,"
        "18,19,20,21,22,23";
    writeIni("[Reminders]\r\n20240305090000=Walk\r\n[Repeat]\r\n20240305090000=" + rule + "\r\n");
    ::testing::internal::CaptureStderr();
    showDueReminder();
    EXPECT_EQ(deleteHint(), "Deletes this reminder, the last of its series");
    for (int hover = 0; hover < 2; ++hover) {
        QHelpEvent hint(QEvent::ToolTip, QPoint(2, 2), deleteButton()->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(deleteButton(), &hint);
    }
    const std::string told = ::testing::internal::GetCapturedStderr();
    const std::string why = "which Memvane cannot follow: its next occurrence is not found";
    const std::size_t first = told.find(why);
    EXPECT_NE(first, std::string::npos) << told;
    EXPECT_EQ(told.find(why, first + 1), std::string::npos) << told;
    EXPECT_EQ(repeats(), (Entries{"20240305090000=" + rule}));

    click(deleteButton());
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(reminders(), Entries{});
    EXPECT_EQ(repeats(), Entries{});
}

// --- A change that cannot be made ---------------------------------------------

struct FailureRow {
    const char* name;
    bool vanished;  // else the file may not be written
};

class RepeatFailureTest : public ReminderFormRepeatTest,
                          public ::testing::WithParamInterface<FailureRow> {
protected:
    ~RepeatFailureTest() override { fs::permissions(iniPath(), fs::perms(0644)); }
};

TEST_P(RepeatFailureTest, IsReportedAndTheWindowKeepsWhatTheFileHolds) {
    writeIni("[Reminders]\r\n20240305090000=Water\r\n");
    showDueReminder();
    std::string file = "[Reminders]\r\n20240305090000=Water\r\n";
    QString error = QString::fromStdString("Unable to write to " + iniPath().string() +
                                           ": the file is read-only.");
    if (GetParam().vanished) {
        // Deleted by `memvane --delete` before a due check saw it.
        file = "[Reminders]\r\n20240306090000=Other\r\n";
        writeIni(file);
        error = "Unable to find the reminder of 2024-03-05 09:00:00 am; it was changed elsewhere.";
    } else {
        fs::permissions(iniPath(), fs::perms(0444));
    }
    timerOf(*form_).setEnabled(false);

    RepeatMenu* repeat = repeatFromMemoMenu();
    ASSERT_NE(repeat, nullptr);
    ASSERT_TRUE(choose(*repeat, QStringLiteral("Every day")));
    EXPECT_EQ(errors_.join('\n').toStdString(), error.toStdString());
    EXPECT_EQ(iniBytes(), file);
    EXPECT_EQ(checked(repeatMenu()), "Never");
    EXPECT_TRUE(memoHint().empty());
    EXPECT_EQ(deleteHint(), "Deletes this reminder");
    EXPECT_TRUE(form_->isVisible());
    if (GetParam().vanished) {
        // The re-check lets go of it.
        EXPECT_TRUE(timerOf(*form_).enabled());
        runDueCheck();
        EXPECT_FALSE(form_->isVisible());
        EXPECT_TRUE(form_->shownReminderKey().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Failures, RepeatFailureTest,
                         ::testing::Values(FailureRow{"ReminderGone", true},
                                           FailureRow{"ReadOnlyFile", false}),
                         [](const ::testing::TestParamInfo<FailureRow>& row) {
                             return std::string(row.param.name);
                         });

// --- The notification tells it too -------------------------------------------

class RepeatNotificationTest : public NotificationServerTestOn<ReminderFormRepeatTest> {
protected:
    void SetUp() override {
        NotificationServerTestOn<ReminderFormRepeatTest>::SetUp();
        serve({QStringLiteral("actions"), QStringLiteral("body")});
        form_->setNotifier(std::make_unique<DesktopNotifier>(clientBus()));
    }
};

TEST_F(RepeatNotificationTest, TheBodyEndsWithHowTheReminderRepeats) {
    writeIni(
        "[Reminders]\r\n20240305090000=Water&#13;&#10;the plants\r\n20240305100000=Bins\r\n"
        "20240305110000=Call Ann\r\n"
        "[Repeat]\r\n20240305090000=FREQ=WEEKLY\r\n20240305100000=FREQ=WEEKLY;INTERVAL=2\r\n");
    runDueCheck();
    ASSERT_TRUE(receivedCount(3));
    EXPECT_EQ(server.received[0].body.toStdString(), "Water\nthe plants\nrepeats every week");
    EXPECT_EQ(server.received[1].body.toStdString(), "Bins\nrepeats FREQ=WEEKLY;INTERVAL=2");
    EXPECT_EQ(server.received[2].body.toStdString(), "Call Ann");

    // Ending the series withdraws the notification that said so; the
    // re-check announces it anew.
    openWindow();
    ASSERT_EQ(form_->shownReminderKey(), "20240305090000");
    ASSERT_TRUE(choose(repeatMenu(), QStringLiteral("Never")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.closed.size() == 1; }, 5000));
    EXPECT_EQ(server.closed.front(), 41U);
    runDueCheck();
    ASSERT_TRUE(receivedCount(4));
    EXPECT_EQ(server.received[3].body.toStdString(), "Water\nthe plants");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace memvane::testing

#include <gtest/gtest.h>

#include <QTest>
#include <QTextCursor>
#include <QVariant>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSoundPlayer.h"
#include "ReminderFormFixture.h"
#include "RepeatMenus.h"
#include "StandInNotificationServer.h"
#include "platform/DesktopNotifier.h"
#include "platform/Timer.h"
#include "platform/TrayIcon.h"
#include "store/ReminderIni.h"

namespace memvane::testing {
namespace {

// The actions of a due reminder's notification. Present moment: 5 March
// 2024, 14:07:09.480.
class ReminderFormNotificationTest : public ReminderFormFixture {
protected:
    std::vector<std::string> fileEntries() const {
        return ReminderIni(iniPath()).ReadAllEntries(kRemindersSection);
    }
    void expectIdleIcon() const {
        EXPECT_EQ(trayOf(*form_).hint(), "Memvane");
        EXPECT_EQ(timerOf(*form_).interval(), 1000);
        EXPECT_TRUE(timerOf(*form_).enabled());
        EXPECT_TRUE(form_->currentReminderKey().empty());
        EXPECT_FALSE(trayOf(*form_).cycleIcons());
        EXPECT_EQ(trayOf(*form_).iconList(), &form_->idleIcons());
    }
};

TEST_F(ReminderFormNotificationTest, TheClickShowsThatReminderWhileItIsDue) {
    writeIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    runDueCheck();
    form_->openNotifiedReminder("20240305090000");
    ASSERT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    EXPECT_EQ(form_->windowTitle(), "Mar 5, 2024 9:00:00 am");
    EXPECT_EQ(memoEdit()->toPlainText(), "second\n");

    // The request does not outlive that showing: "&Open" shows the first.
    form_->hide();
    openWindow();
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");

    // Gone from the file: the first due one instead.
    form_->hide();
    form_->openNotifiedReminder("20240305070000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(ReminderFormNotificationTest, TheClickLeavesAnOpenWindowAsItIs) {
    writeIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    showDueReminder();
    form_->openNotifiedReminder("20240305090000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterTakesTheNextFreeSecondInOneReplacement) {
    writeIni(
        "[Reminders]\r\n20240305090000=due&#38;co\r\n20240305141709=taken\r\n"
        "20991231000000=far\r\n");
    runDueCheck();
    ASSERT_TRUE(trayOf(*form_).cycleIcons());
    form_->remindInTenMinutes("20240305090000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(), (std::vector<std::string>{"20240305141709=taken", "20991231000000=far",
                                                       "20240305141710=due&#38;co"}));
    expectIdleIcon();
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterForTheShownReminderActsAsRemindMeLater) {
    writeIni("[Reminders]\r\n20240305090000=due\r\n");
    showDueReminder();
    form_->remindInTenMinutes("20240305090000");
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305141709=due"});
    expectIdleIcon();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(memoEdit()->toPlainText().isEmpty());
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_FALSE(deleteButton()->isEnabled());
    EXPECT_TRUE(form_->shownReminderKey().empty());
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterLeavesAnotherShownReminderInTheWindow) {
    writeIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    showDueReminder();
    form_->remindInTenMinutes("20240305090000");
    EXPECT_EQ(fileEntries(),
              (std::vector<std::string>{"20240305080000=first", "20240305141709=second"}));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
    EXPECT_EQ(memoEdit()->toPlainText(), "first\n");
    EXPECT_TRUE(deleteButton()->isEnabled());
}

// The snooze of the reminder the window shows, with its text changed:
// filed with the text typed, as "Remind Me Later" would file it.
TEST_F(ReminderFormNotificationTest, TenMinutesLaterFilesTheTextTypedIntoTheShownReminder) {
    writeIni("[Reminders]\r\n20240305090000=Dentist\r\n");
    showDueReminder();
    QTextCursor cursor = memoEdit()->textCursor();
    cursor.setPosition(7);
    memoEdit()->setTextCursor(cursor);
    QTest::keyClicks(memoEdit(), " bring X-ray");
    ASSERT_EQ(memoEdit()->toPlainText(), "Dentist bring X-ray\n");

    form_->remindInTenMinutes("20240305090000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(fileEntries(), std::vector<std::string>{"20240305141709=Dentist bring X-ray"});
    expectIdleIcon();
    EXPECT_FALSE(form_->isVisible());
}

// A click on the notification of a due reminder brings the window back
// on that reminder, also from minimised or while it is open for a new one.
TEST_F(ReminderFormNotificationTest, TheClickShowsThatReminderInAWindowOpenForANewOne) {
    for (const bool minimised : {false, true}) {
        SCOPED_TRACE(minimised ? "minimised" : "open");
        form_->hide();
        form_->open();
        ASSERT_TRUE(deleteButton() != nullptr && !deleteButton()->isEnabled());
        writeIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
        runDueCheck();
        if (minimised) {
            form_->setWindowState(form_->windowState() | Qt::WindowMinimized);
        }
        form_->openNotifiedReminder("20240305090000");
        EXPECT_TRUE(form_->isVisible());
        EXPECT_FALSE(form_->isMinimized());
        EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
        EXPECT_EQ(form_->windowTitle(), "Mar 5, 2024 9:00:00 am");
        EXPECT_EQ(memoEdit()->toPlainText(), "second\n");
        EXPECT_TRUE(deleteButton()->isEnabled());
        EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
        // Back to entry mode for the next round, as after "Delete Reminder".
        click(deleteButton());
    }
}

// A new reminder's text being typed is not replaced by the click: the
// window comes to the front as it is, and the reminder stays due.
TEST_F(ReminderFormNotificationTest, TheClickKeepsANewReminderBeingTyped) {
    form_->open();
    ASSERT_FALSE(deleteButton()->isEnabled());
    memoEdit()->setPlainText(QStringLiteral("IMPORTANT EDIT"));
    writeIni("[Reminders]\r\n20240305090000=due\r\n");
    runDueCheck();

    form_->openNotifiedReminder("20240305090000");

    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(memoEdit()->toPlainText(), "IMPORTANT EDIT");
    EXPECT_TRUE(form_->shownReminderKey().empty());
    EXPECT_TRUE(addButton()->isEnabled());
    EXPECT_EQ(form_->currentReminderKey(), "20240305090000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// A request while a quick check counts its second leaves that count as it
// is: restarted at each request, a stream of requests (a script filing one
// reminder after another) would hold every check off.
TEST_F(ReminderFormNotificationTest, AQuickCheckRequestKeepsTheCountOfOneUnderWay) {
    Timer& timer = timerOf(*form_);
    form_->requestQuickCheck();
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.remainingTime() < 500; }, 5000));
    const int before = timer.remainingTime();
    form_->requestQuickCheck();
    EXPECT_LE(timer.remainingTime(), before);
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.isCounting());
}

// The due check's notifications follow the run's own reading of the file.
class DueCheckNotificationTest : public NotificationServerTestOn<ReminderFormNotificationTest> {
protected:
    void SetUp() override {
        NotificationServerTestOn<ReminderFormNotificationTest>::SetUp();
        serve({QStringLiteral("actions"), QStringLiteral("body")});
        form_->setNotifier(std::make_unique<DesktopNotifier>(clientBus()));
    }
};

// A reminder gone from a good reading loses its notification and lets go of
// the window; a reading that failed says nothing about what is gone.
TEST_F(DueCheckNotificationTest, OnlyAGoodReadingWithdrawsAVanishedReminder) {
    writeIni("[Reminders]\r\n20240305090000=a\r\n20240305100000=b\r\n");
    showDueReminder();
    ASSERT_EQ(form_->shownReminderKey(), "20240305090000");
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.received.size() == 2; }, 5000));

    // UTF-16 of odd length: unreadable whoever runs the program.
    writeIni(std::string("\xFF\xFE[\0R\0", 6) + "e");
    runDueCheck();
    EXPECT_FALSE(QTest::qWaitFor([&] { return !server.closed.empty(); }, 300));
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    EXPECT_TRUE(form_->isVisible());

    writeIni("[Reminders]\r\n20240305100000=b\r\n");
    runDueCheck();
    ASSERT_TRUE(closedCount(1));
    EXPECT_EQ(server.closed.front(), 41U);
    EXPECT_TRUE(form_->shownReminderKey().empty());
    EXPECT_FALSE(form_->isVisible());
}

// The due reminders that one due check finds make one sound together, and
// later checks that find them again make none.
TEST_F(DueCheckNotificationTest, TheDueRemindersOfOneCheckSoundOnce) {
    std::vector<RecordingSoundPlayer::Played> played;
    auto notifier = std::make_unique<DesktopNotifier>(clientBus());
    notifier->setSoundPlayer(std::make_unique<RecordingSoundPlayer>(played));
    form_->setNotifier(std::move(notifier));
    writeIni("[Reminders]\r\n20240305090000=a\r\n20240305100000=b\r\n20240305110000=c\r\n");
    runDueCheck();
    ASSERT_TRUE(receivedCount(3));
    runDueCheck();
    runDueCheck();
    EXPECT_FALSE(QTest::qWaitFor([&] { return played.size() > 1; }, 300));
    EXPECT_EQ(played.size(), 1U);
    ASSERT_EQ(server.received.size(), 3U);
    EXPECT_EQ(server.received.front().hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("alarm-clock-elapsed"));
    for (std::size_t i = 1; i < server.received.size(); ++i) {
        EXPECT_FALSE(server.received.at(i).hints.contains(QStringLiteral("sound-name"))) << i;
        EXPECT_EQ(server.received.at(i).hints.value(QStringLiteral("suppress-sound")),
                  QVariant(true))
            << i;
    }

    // A reminder that falls due later is news: one sound again.
    writeIni(
        "[Reminders]\r\n20240305090000=a\r\n20240305100000=b\r\n20240305110000=c\r\n"
        "20240305120000=d\r\n");
    runDueCheck();
    ASSERT_TRUE(receivedCount(4));
    EXPECT_TRUE(QTest::qWaitFor([&] { return played.size() == 2; }, 5000));
    EXPECT_FALSE(QTest::qWaitFor([&] { return played.size() > 2; }, 300));
}

// A due reminder whose repeat the user changes is announced again, to say
// how it repeats now; it is the same due reminder, and rings no more.
TEST_F(DueCheckNotificationTest, ChangingTheRepeatOfADueReminderDoesNotRingAgain) {
    std::vector<RecordingSoundPlayer::Played> played;
    auto notifier = std::make_unique<DesktopNotifier>(clientBus());
    notifier->setSoundPlayer(std::make_unique<RecordingSoundPlayer>(played));
    form_->setNotifier(std::move(notifier));
    writeIni("[Reminders]\r\n20240305090000=Water\r\n[Repeat]\r\n20240305090000=FREQ=WEEKLY\r\n");
    showDueReminder();
    ASSERT_TRUE(receivedCount(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return played.size() == 1; }, 5000));

    ASSERT_TRUE(choose(findPart<RepeatMenu>(*form_, "RepeatMenu"), QStringLiteral("Never")));
    ASSERT_TRUE(closedCount(1));
    runDueCheck();
    ASSERT_TRUE(receivedCount(2));
    const StandInNotificationServer::Received& again = server.received.back();
    EXPECT_EQ(again.body, QStringLiteral("Water"));
    EXPECT_FALSE(again.hints.contains(QStringLiteral("sound-name")));
    EXPECT_EQ(again.hints.value(QStringLiteral("suppress-sound")), QVariant(true));
    EXPECT_FALSE(QTest::qWaitFor([&] { return played.size() > 1; }, 300));
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace memvane::testing

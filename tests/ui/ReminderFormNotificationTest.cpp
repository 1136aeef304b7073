#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ReminderFormFixture.h"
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

}  // namespace
}  // namespace memvane::testing

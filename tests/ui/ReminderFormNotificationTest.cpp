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
    std::vector<std::string> Entries() const {
        return ReminderIni(IniPath()).ReadAllEntries(kRemindersSection);
    }
    void ExpectIdleIcon() const {
        EXPECT_EQ(TrayOf(*form_).hint(), "Memvane");
        EXPECT_EQ(TimerOf(*form_).interval(), 1000);
        EXPECT_TRUE(TimerOf(*form_).enabled());
        EXPECT_TRUE(form_->currentReminderKey().empty());
        EXPECT_FALSE(TrayOf(*form_).cycleIcons());
        EXPECT_EQ(TrayOf(*form_).iconList(), &form_->idleIcons());
    }
};

TEST_F(ReminderFormNotificationTest, TheClickShowsThatReminderWhileItIsDue) {
    WriteIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    RunDueCheck();
    form_->openNotifiedReminder("20240305090000");
    ASSERT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305090000");
    EXPECT_EQ(form_->windowTitle(), "Mar 5, 2024 9:00:00 am");
    EXPECT_EQ(Memo()->toPlainText(), "second\n");

    // The request does not outlive that showing: "&Open" shows the first.
    form_->hide();
    Open();
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");

    // Gone from the file: the first due one instead.
    form_->hide();
    form_->openNotifiedReminder("20240305070000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

TEST_F(ReminderFormNotificationTest, TheClickLeavesAnOpenWindowAsItIs) {
    WriteIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    ShowDueReminder();
    form_->openNotifiedReminder("20240305090000");
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterTakesTheNextFreeSecondInOneReplacement) {
    WriteIni(
        "[Reminders]\r\n20240305090000=due&#38;co\r\n20240305141709=taken\r\n"
        "20991231000000=far\r\n");
    RunDueCheck();
    ASSERT_TRUE(TrayOf(*form_).cycleIcons());
    form_->remindInTenMinutes("20240305090000");
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    EXPECT_EQ(Entries(), (std::vector<std::string>{"20240305141709=taken", "20991231000000=far",
                                                   "20240305141710=due&#38;co"}));
    ExpectIdleIcon();
    EXPECT_FALSE(form_->isVisible());
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterForTheShownReminderActsAsRemindMeLater) {
    WriteIni("[Reminders]\r\n20240305090000=due\r\n");
    ShowDueReminder();
    form_->remindInTenMinutes("20240305090000");
    EXPECT_EQ(Entries(), std::vector<std::string>{"20240305141709=due"});
    ExpectIdleIcon();
    EXPECT_FALSE(form_->isVisible());
    EXPECT_TRUE(Memo()->toPlainText().isEmpty());
    EXPECT_TRUE(AddButton()->isEnabled());
    EXPECT_FALSE(DeleteButton()->isEnabled());
    EXPECT_TRUE(form_->shownReminderKey().empty());
}

TEST_F(ReminderFormNotificationTest, TenMinutesLaterLeavesAnotherShownReminderInTheWindow) {
    WriteIni("[Reminders]\r\n20240305080000=first\r\n20240305090000=second\r\n");
    ShowDueReminder();
    form_->remindInTenMinutes("20240305090000");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"20240305080000=first", "20240305141709=second"}));
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->shownReminderKey(), "20240305080000");
    EXPECT_EQ(Memo()->toPlainText(), "first\n");
    EXPECT_TRUE(DeleteButton()->isEnabled());
}

}  // namespace
}  // namespace memvane::testing

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "check/NotifiedReminders.h"

namespace memvane {
namespace {

using Strings = std::vector<std::string>;

constexpr char kLunch[] = "20240305120000";
constexpr char kCall[] = "20240305130000";

TEST(NotifiedRemindersTest, AKeyIsSentOnceWhileItsNotificationIsOnItsWayOrShown) {
    NotifiedReminders notified;
    EXPECT_TRUE(notified.needsNotification(kLunch));
    const auto ticket = notified.sending(kLunch);
    EXPECT_FALSE(notified.needsNotification(kLunch));
    EXPECT_TRUE(notified.needsNotification(kCall));
    EXPECT_TRUE(notified.shown(ticket, 7));
    EXPECT_FALSE(notified.needsNotification(kLunch));
    EXPECT_EQ(notified.keyOf(7), std::optional<std::string>(kLunch));
    EXPECT_EQ(notified.keys(), Strings{kLunch});
}

TEST(NotifiedRemindersTest, AFailedSendingIsTriedAgainAndAnAnswerAfterIsIgnored) {
    NotifiedReminders notified;
    const auto ticket = notified.sending(kLunch);
    notified.failed(ticket);
    EXPECT_TRUE(notified.needsNotification(kLunch));
    EXPECT_EQ(notified.keys(), Strings{});
    // A late answer to the failed sending does not count for the key.
    EXPECT_FALSE(notified.shown(ticket, 3));
    EXPECT_TRUE(notified.needsNotification(kLunch));
}

TEST(NotifiedRemindersTest, WithdrawingGivesTheNotificationToCloseAndAllowsANewOne) {
    NotifiedReminders notified;
    const auto lunch = notified.sending(kLunch);
    const auto call = notified.sending(kCall);
    ASSERT_TRUE(notified.shown(lunch, 1));
    ASSERT_TRUE(notified.shown(call, 2));
    EXPECT_EQ(notified.withdraw(kLunch), std::optional<NotifiedReminders::NotificationId>(1));
    EXPECT_TRUE(notified.needsNotification(kLunch));
    EXPECT_FALSE(notified.needsNotification(kCall));
    EXPECT_EQ(notified.keyOf(1), std::nullopt);
    EXPECT_EQ(notified.keyOf(2), std::optional<std::string>(kCall));
    // Twice, or for a key never sent: nothing to close.
    EXPECT_EQ(notified.withdraw(kLunch), std::nullopt);
    EXPECT_EQ(notified.withdraw("20990101000000"), std::nullopt);
}

TEST(NotifiedRemindersTest, AReminderWithdrawnWhileOnItsWayHasItsLateNotificationClosed) {
    NotifiedReminders notified;
    const auto first = notified.sending(kLunch);
    EXPECT_EQ(notified.withdraw(kLunch), std::nullopt);
    EXPECT_FALSE(notified.shown(first, 4));
    // Due again and sent again: only the new sending's answer counts.
    const auto second = notified.sending(kLunch);
    EXPECT_FALSE(notified.shown(first, 4));
    notified.failed(first);
    EXPECT_FALSE(notified.needsNotification(kLunch));
    EXPECT_TRUE(notified.shown(second, 5));
    EXPECT_EQ(notified.keyOf(5), std::optional<std::string>(kLunch));
}

TEST(NotifiedRemindersTest, ANotificationTheServerClosedLeavesTheReminderAnnounced) {
    NotifiedReminders notified;
    ASSERT_TRUE(notified.shown(notified.sending(kLunch), 9));
    notified.closed(9);
    EXPECT_FALSE(notified.needsNotification(kLunch));
    EXPECT_EQ(notified.keyOf(9), std::nullopt);
    // Nothing left to close when it is deleted later.
    EXPECT_EQ(notified.withdraw(kLunch), std::nullopt);
    EXPECT_TRUE(notified.needsNotification(kLunch));
}

// The sound is once per due reminder: not for a notification sent again
// after a failure or to a new server, but again once the reminder was
// dealt with (snoozed, or the next occurrence of a repeating one filed).
TEST(NotifiedRemindersTest, EachReminderSoundsOnceUntilItIsWithdrawn) {
    NotifiedReminders notified;
    EXPECT_TRUE(notified.firstSound(kLunch));
    notified.failed(notified.sending(kLunch));
    EXPECT_FALSE(notified.firstSound(kLunch));
    EXPECT_TRUE(notified.firstSound(kCall));
    ASSERT_TRUE(notified.shown(notified.sending(kLunch), 1));

    // A new server: announced again, sounded already.
    EXPECT_EQ(notified.forgetAll(), std::vector<NotifiedReminders::NotificationId>{1});
    EXPECT_TRUE(notified.needsNotification(kLunch));
    EXPECT_FALSE(notified.firstSound(kLunch));
    // Kept for withdrawVanished, though nothing is announced now.
    EXPECT_EQ(notified.keys(), (Strings{kLunch, kCall}));

    EXPECT_EQ(notified.withdraw(kLunch), std::nullopt);
    EXPECT_EQ(notified.keys(), Strings{kCall});
    EXPECT_TRUE(notified.firstSound(kLunch));
    EXPECT_FALSE(notified.firstSound(kCall));
}

// A notification forgotten to be sent anew (it is to say something else
// now) is closed and announced again, but the reminder has sounded.
TEST(NotifiedRemindersTest, AForgottenNotificationIsSentAgainWithoutASecondSound) {
    NotifiedReminders notified;
    EXPECT_TRUE(notified.firstSound(kLunch));
    ASSERT_TRUE(notified.shown(notified.sending(kLunch), 7));
    EXPECT_EQ(notified.forgetNotification(kLunch), 7U);
    EXPECT_TRUE(notified.needsNotification(kLunch));
    EXPECT_FALSE(notified.firstSound(kLunch));
    EXPECT_EQ(notified.keys(), Strings{kLunch});
    EXPECT_EQ(notified.forgetNotification(kLunch), std::nullopt);
}

}  // namespace
}  // namespace memvane

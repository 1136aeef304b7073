#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "RecordingSoundPlayer.h"
#include "StandInNotificationServer.h"
#include "TempDir.h"
#include "check/DueScan.h"
#include "platform/DesktopNotifier.h"
#include "platform/SoundSetting.h"
#include "store/IniSection.h"
#include "ui/ReminderNotifications.h"

namespace memvane::testing {
namespace {

// The notifications of due reminders, without a window: a stand-in server
// on a private bus shows them.
class ReminderNotificationsTest : public NotificationServerTest {
protected:
    void SetUp() override {
        NotificationServerTest::SetUp();
        serve({QStringLiteral("actions"), QStringLiteral("body")});
        notifications_.setNotifier(std::make_unique<DesktopNotifier>(clientBus()));
    }

    ReminderNotifications notifications_{LocaleValues{}};
};

TEST_F(ReminderNotificationsTest, EachDueReminderIsAnnouncedOnceWithItsDateAndText) {
    notifications_.announce("20240305090000", "Call Ann&#13;&#10;Room 4 &#38; 5");
    ASSERT_TRUE(receivedCount(1));
    notifications_.announce("20240305090000", "Call Ann&#13;&#10;Room 4 &#38; 5");
    notifications_.announce("20240305100000", "Dentist");
    ASSERT_TRUE(receivedCount(2));

    const StandInNotificationServer::Received& first = server.received.front();
    EXPECT_EQ(first.appName, QStringLiteral("Memvane"));
    EXPECT_EQ(first.summary, QStringLiteral("Mar 5, 2024 9:00:00 am"));
    EXPECT_EQ(first.body, QStringLiteral("Call Ann\nRoom 4 & 5"));
    EXPECT_EQ(first.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open"),
                                          QStringLiteral("remind-in-10-minutes"),
                                          QStringLiteral("Remind me in 10 minutes")}));
    EXPECT_EQ(server.received.back().summary, QStringLiteral("Mar 5, 2024 10:00:00 am"));
}

// A reminder dealt with loses its notification and is announced again
// should it fall due again; one edited out of the file loses it too.
TEST_F(ReminderNotificationsTest, ADealtWithOrVanishedReminderIsWithdrawn) {
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(receivedCount(2));
    notifications_.withdraw("20240305090000");
    ASSERT_TRUE(closedCount(1));
    EXPECT_EQ(server.closed.front(), 41U);

    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(3));

    notifications_.withdrawVanished(IniSection(std::vector<std::string>{"20240305090000=a"}));
    ASSERT_TRUE(closedCount(2));
    EXPECT_EQ(server.closed.back(), 42U);
}

TEST_F(ReminderNotificationsTest, TheActionsComeOutWithTheReminderTheyBelongTo) {
    QSignalSpy opened(&notifications_, &ReminderNotifications::openRequested);
    QSignalSpy later(&notifications_, &ReminderNotifications::remindLaterRequested);
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(receivedCount(2));

    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"),
                                 {42U, QStringLiteral("remind-in-10-minutes")}));
    ASSERT_TRUE(later.wait(5000));
    EXPECT_EQ(later.at(0).at(0).value<std::string>(), "20240305100000");
    ASSERT_TRUE(
        sendServerSignal(QStringLiteral("ActionInvoked"), {41U, QStringLiteral("default")}));
    ASSERT_TRUE(opened.wait(5000));
    EXPECT_EQ(opened.at(0).at(0).value<std::string>(), "20240305090000");
    // Another program's notification, or one of ours already withdrawn.
    notifications_.withdraw("20240305090000");
    ASSERT_TRUE(
        sendServerSignal(QStringLiteral("ActionInvoked"), {41U, QStringLiteral("default")}));
    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"), {7U, QStringLiteral("default")}));
    EXPECT_FALSE(opened.wait(300));
}

// A restarted server numbers its notifications from 1 again and shows none
// of the old ones: the old ids are forgotten, so that no action of the new
// server's acts on the reminder that an old id named, and every due
// reminder is to be announced again.
TEST_F(ReminderNotificationsTest, AServerRestartForgetsItsIdsAndAsksForEveryReminderAgain) {
    QSignalSpy ready(&notifications_, &ReminderNotifications::serverReady);
    QSignalSpy later(&notifications_, &ReminderNotifications::remindLaterRequested);
    notifications_.announce("20240305090000", "A");
    ASSERT_TRUE(receivedCount(1));

    StandInNotificationServer restarted;
    restartServer(restarted);
    ASSERT_TRUE(ready.wait(5000));
    // The new server's first id is the old server's: it names no reminder.
    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"),
                                 {41U, QStringLiteral("remind-in-10-minutes")}, true));
    EXPECT_FALSE(later.wait(300));

    notifications_.announce("20240305100000", "X");
    notifications_.announce("20240305090000", "A");
    ASSERT_TRUE(QTest::qWaitFor([&] { return restarted.received.size() == 2; }, 5000));
    EXPECT_EQ(restarted.received.at(0).body, QStringLiteral("X"));
    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"),
                                 {41U, QStringLiteral("remind-in-10-minutes")}, true));
    ASSERT_TRUE(later.wait(5000));
    EXPECT_EQ(later.at(0).at(0).value<std::string>(), "20240305100000");
    // The old server, gone from the name, is not listened to.
    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"),
                                 {42U, QStringLiteral("remind-in-10-minutes")}));
    EXPECT_FALSE(later.wait(300));
    EXPECT_EQ(ready.size(), 1);
    EXPECT_TRUE(server.closed.empty());
}

// A server that comes after the program (the login race) asks for the due
// reminders at once; one that goes asks for nothing, and what it showed is
// announced again to the next.
TEST_F(ReminderNotificationsTest, AServerThatComesLateAsksForTheDueReminders) {
    QSignalSpy ready(&notifications_, &ReminderNotifications::serverReady);
    notifications_.announce("20240305090000", "A");
    ASSERT_TRUE(receivedCount(1));
    stopServing();
    EXPECT_FALSE(ready.wait(300));
    notifications_.announce("20240305090000", "A");

    serve({QStringLiteral("actions"), QStringLiteral("body")});
    ASSERT_TRUE(ready.wait(5000));
    notifications_.announce("20240305090000", "A");
    EXPECT_TRUE(receivedCount(2));
}

// Before the program ends, every notification still shown is withdrawn.
TEST_F(ReminderNotificationsTest, WithdrawAllClosesEveryNotificationShown) {
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(receivedCount(2));
    notifications_.withdrawAll();
    ASSERT_TRUE(closedCount(2));
    EXPECT_EQ(std::set<uint>(server.closed.begin(), server.closed.end()),
              (std::set<uint>{41U, 42U}));
    // Forgotten: due again, announced again.
    notifications_.announce("20240305090000", "a");
    EXPECT_TRUE(receivedCount(3));
}

// The sound of a due reminder: named in its notification, played by the
// program (here a recorder) where the server plays none, once per due
// reminder, and neither when the user's switch is off.
class ReminderSoundTest : public NotificationServerTest {
protected:
    void SetUp() override {
        NotificationServerTest::SetUp();
        serve({QStringLiteral("actions"), QStringLiteral("body")});
        auto notifier = std::make_unique<DesktopNotifier>(clientBus());
        notifier->setSoundPlayer(std::make_unique<RecordingSoundPlayer>(played_));
        notifications_.setNotifier(std::move(notifier));
        notifications_.setSoundSetting(
            SoundSetting(QString::fromStdString(settingFile().string())));
    }

    std::filesystem::path settingFile() const { return config_.filePath("memvane.conf"); }
    void setSound(bool enabled) const {
        writeFileBytes(settingFile(),
                       enabled ? "[Sound]\nenabled=true\n" : "[Sound]\nenabled=false\n");
    }
    // Whether the played sounds number `count`, and stay so a while.
    bool playedCount(std::size_t count) {
        static_cast<void>(QTest::qWaitFor([&] { return played_.size() >= count; }, 5000));
        QTest::qWait(200);
        return played_.size() == count;
    }
    static bool namesTheSound(const StandInNotificationServer::Received& got) {
        return got.hints.value(QStringLiteral("sound-name")).toString() ==
                   QStringLiteral("alarm-clock-elapsed") &&
               !got.hints.contains(QStringLiteral("suppress-sound"));
    }
    static bool asksForSilence(const StandInNotificationServer::Received& got) {
        return got.hints.value(QStringLiteral("suppress-sound")) == QVariant(true) &&
               !got.hints.contains(QStringLiteral("sound-name"));
    }

    TempDir config_;
    std::vector<RecordingSoundPlayer::Played> played_;
    ReminderNotifications notifications_{LocaleValues{}};
};

TEST_F(ReminderSoundTest, EachDueReminderSoundsOnceWhereTheServerPlaysNone) {
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    ASSERT_TRUE(playedCount(1));
    EXPECT_EQ(played_.back().name, QStringLiteral("alarm-clock-elapsed"));
    EXPECT_EQ(played_.back().description, QStringLiteral("Mar 5, 2024 9:00:00 am"));

    // The next due checks find it again: nothing more.
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(playedCount(2));

    // A restarted server is given both again, silently.
    QSignalSpy ready(&notifications_, &ReminderNotifications::serverReady);
    StandInNotificationServer restarted;
    restartServer(restarted);
    ASSERT_TRUE(ready.wait(5000));
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(QTest::qWaitFor([&] { return restarted.received.size() == 2; }, 5000));
    EXPECT_TRUE(asksForSilence(restarted.received.at(0)));
    EXPECT_TRUE(asksForSilence(restarted.received.at(1)));
    EXPECT_TRUE(playedCount(2));
}

// Snoozed, or filed again as a repeating reminder's next occurrence, a
// reminder that falls due is a new due reminder: it sounds again.
TEST_F(ReminderSoundTest, AReminderDueAgainSoundsAgain) {
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    ASSERT_TRUE(playedCount(1));
    notifications_.withdraw("20240305090000");
    notifications_.announce("20240305091000", "a");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    EXPECT_TRUE(playedCount(2));
    // Its key filed again later (here at once).
    notifications_.withdraw("20240305091000");
    notifications_.announce("20240305091000", "a");
    ASSERT_TRUE(receivedCount(3));
    EXPECT_TRUE(playedCount(3));
    // A reminder edited out of the file, then filed again under its key.
    notifications_.withdrawVanished(IniSection(std::vector<std::string>{}));
    notifications_.announce("20240305091000", "a");
    ASSERT_TRUE(receivedCount(4));
    EXPECT_TRUE(playedCount(4));
}

// One due check that finds several reminders due for the first time makes
// one sound, on the first new one's notification: dozens due at once after
// a week away ring once. The next check, finding them again, makes none;
// one that finds another new one sounds once more.
TEST_F(ReminderSoundTest, TheNewDueRemindersOfOneCheckSoundOnce) {
    const DueEntry a{"20240305080000", "a", ""};
    const DueEntry b{"20240305090000", "b", ""};
    const DueEntry c{"20240305100000", "c", "every week"};
    const DueEntry d{"20240305110000", "d", ""};
    notifications_.announce(std::vector<DueEntry>{a});
    ASSERT_TRUE(receivedCount(1));
    ASSERT_TRUE(playedCount(1));

    notifications_.announce(std::vector<DueEntry>{a, b, c});
    ASSERT_TRUE(receivedCount(3));
    EXPECT_TRUE(namesTheSound(server.received.at(1)));
    EXPECT_TRUE(asksForSilence(server.received.at(2)));
    EXPECT_EQ(server.received.at(2).body, QStringLiteral("c\nrepeats every week"));
    EXPECT_TRUE(playedCount(2));
    EXPECT_EQ(played_.back().description, QStringLiteral("Mar 5, 2024 9:00:00 am"));

    notifications_.announce(std::vector<DueEntry>{a, b, c});
    notifications_.announce(std::vector<DueEntry>{a, b, c, d});
    ASSERT_TRUE(receivedCount(4));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    EXPECT_TRUE(playedCount(3));
}

// With the sound off, a check's new reminders are silent, and stay so once
// the sound is turned on again: they are no news then.
TEST_F(ReminderSoundTest, NewRemindersFoundWhileTheSoundIsOffStaySilent) {
    setSound(false);
    const std::vector<DueEntry> due{{"20240305080000", "a", ""}, {"20240305090000", "b", ""}};
    notifications_.announce(due);
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(asksForSilence(server.received.at(0)));
    EXPECT_TRUE(asksForSilence(server.received.at(1)));
    setSound(true);
    notifications_.renew("20240305090000");
    notifications_.announce(due);
    ASSERT_TRUE(receivedCount(3));
    EXPECT_TRUE(asksForSilence(server.received.back()));
    EXPECT_TRUE(playedCount(0));
}

// A notification renewed to say something else (how the reminder repeats
// now) comes again without a sound; the reminder dealt with and due again
// sounds again.
TEST_F(ReminderSoundTest, ARenewedNotificationComesAgainSilently) {
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    ASSERT_TRUE(playedCount(1));
    notifications_.renew("20240305090000");
    ASSERT_TRUE(closedCount(1));
    EXPECT_EQ(server.closed.front(), 41U);
    notifications_.announce("20240305090000", "a", "every day");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(asksForSilence(server.received.back()));
    EXPECT_EQ(server.received.back().body, QStringLiteral("a\nrepeats every day"));
    EXPECT_TRUE(playedCount(1));

    notifications_.withdraw("20240305090000");
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(3));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    EXPECT_TRUE(playedCount(2));
}

TEST_F(ReminderSoundTest, AServerThatPlaysSoundsPlaysItAlone) {
    server.capabilities << QStringLiteral("sound");
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    EXPECT_TRUE(playedCount(0));
}

TEST_F(ReminderSoundTest, TheUsersSwitchTurnsTheSoundOff) {
    setSound(false);
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    EXPECT_TRUE(asksForSilence(server.received.back()));
    EXPECT_TRUE(playedCount(0));
    // Turned on again: the next due reminder sounds, without a restart.
    setSound(true);
    notifications_.announce("20240305100000", "b");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_TRUE(namesTheSound(server.received.back()));
    EXPECT_TRUE(playedCount(1));
}

// Without a server the icon blinks, and the program plays the sound, once:
// the due checks that try the notification again play nothing, nor does
// the server that comes later and is given it.
TEST_F(ReminderSoundTest, WithoutAServerTheProgramSoundsOnce) {
    QSignalSpy ready(&notifications_, &ReminderNotifications::serverReady);
    stopServing();
    ::testing::internal::CaptureStderr();
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(playedCount(1));
    notifications_.announce("20240305090000", "a");
    notifications_.announce("20240305090000", "a");
    EXPECT_TRUE(playedCount(1));
    static_cast<void>(::testing::internal::GetCapturedStderr());

    serve({QStringLiteral("actions"), QStringLiteral("body")});
    ASSERT_TRUE(ready.wait(5000));
    notifications_.announce("20240305090000", "a");
    ASSERT_TRUE(receivedCount(1));
    EXPECT_TRUE(asksForSilence(server.received.back()));
    EXPECT_TRUE(playedCount(1));
}

}  // namespace
}  // namespace memvane::testing

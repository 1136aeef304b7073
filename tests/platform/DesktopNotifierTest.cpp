#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QImage>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingSoundPlayer.h"
#include "StandInNotificationServer.h"
#include "platform/DesktopNotification.h"
#include "platform/DesktopNotifier.h"

namespace memvane {
namespace {

class DesktopNotifierTest : public testing::NotificationServerTest {
protected:
    // A notification that exercises the fitting: the body has characters that markup must escape,
    // the icon name is in no theme, and there are two actions. It names no sound, which makes it
    // the silent case of the sound tests.
    DesktopNotification reminder() const {
        DesktopNotification n;
        n.appName = QStringLiteral("Memvane");
        n.summary = QStringLiteral("Mar 5, 2024 2:07:09 pm");
        n.body = QStringLiteral("Call <Bob> & Ann");
        n.iconName = QStringLiteral("org.example.Memvane-no-such-icon");
        n.picture = QImage(16, 16, QImage::Format_ARGB32);
        // A new QImage has uninitialized pixels, so the fill is what makes the bytes checked later
        // predictable.
        n.picture.fill(Qt::red);
        n.desktopEntry = QStringLiteral("org.example.Memvane");
        n.category = QStringLiteral("x-memvane.reminder");
        n.actions = {{QStringLiteral("default"), QStringLiteral("Open")},
                     {QStringLiteral("later"), QStringLiteral("Later")}};
        return n;
    }

    // Sends and waits for the answer.
    std::optional<std::optional<uint>> notify(DesktopNotifier& notifier,
                                              const DesktopNotification& n) {
        // The outer optional tells whether the callback ran, the inner one holds the id or nothing
        // if the notification was not shown. After a timeout the outer one is empty, so callers
        // check it before they look inside.
        std::optional<std::optional<uint>> answer;
        notifier.notify(n, [&](std::optional<uint> id) { answer = id; });
        static_cast<void>(QTest::qWaitFor([&] { return answer.has_value(); }, 5000));
        return answer;
    }
};

TEST_F(DesktopNotifierTest, SendsTheNotificationFittedToWhatTheServerOffers) {
    struct Case {
        const char* name;
        QStringList capabilities;
        QString body;
        QStringList actions;
    };
    const Case cases[] = {
        {"plain, no actions", {QStringLiteral("body")}, QStringLiteral("Call <Bob> & Ann"), {}},
        {"markup and actions",
         {QStringLiteral("body"), QStringLiteral("body-markup"), QStringLiteral("actions")},
         QStringLiteral("Call &lt;Bob&gt; &amp; Ann"),
         {QStringLiteral("default"), QStringLiteral("Open"), QStringLiteral("later"),
          QStringLiteral("Later")}},
    };
    serve({});
    DesktopNotifier notifier(clientBus());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed while the same notifier stays in use, so it must not go on using the
        // capabilities of an earlier notification: the second case would otherwise arrive
        // unescaped and without actions.
        server.capabilities = c.capabilities;
        // Leaves just this round's notification to look at, and the expected id is 41 each time;
        // where two are sent without clearing, the second gets 42.
        server.received.clear();
        const auto answer = notify(notifier, reminder());
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, std::optional<uint>(41));
        ASSERT_EQ(server.received.size(), 1U);
        const testing::StandInNotificationServer::Received& got = server.received.front();
        EXPECT_EQ(got.appName, QStringLiteral("Memvane"));
        // Zero asks for a new notification instead of replacing one already shown.
        EXPECT_EQ(got.replacesId, 0U);
        EXPECT_EQ(got.icon, QStringLiteral("org.example.Memvane-no-such-icon"));
        EXPECT_EQ(got.summary, QStringLiteral("Mar 5, 2024 2:07:09 pm"));
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(got.actions, c.actions);
        EXPECT_EQ(got.timeout, 0);
        EXPECT_EQ(got.hints.value(QStringLiteral("desktop-entry")).toString(),
                  QStringLiteral("org.example.Memvane"));
        EXPECT_EQ(got.hints.value(QStringLiteral("category")).toString(),
                  QStringLiteral("x-memvane.reminder"));
        // Expected only together with actions; a server that offers none gets no such hint.
        EXPECT_EQ(got.hints.contains(QStringLiteral("resident")), !c.actions.isEmpty());
        // The icon theme has no such name: the picture goes along.
        const QDBusArgument image =
            got.hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        int width = 0, height = 0, rowLength = 0, bits = 0, channels = 0;
        bool alpha = false;
        QByteArray bytes;
        image.beginStructure();
        // The fields have to be read in the order in which the protocol puts them into the
        // structure; a D-Bus argument cannot be read by name.
        image >> width >> height >> rowLength >> alpha >> bits >> channels >> bytes;
        image.endStructure();
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        // 16 pixels of 4 bytes each, with no padding at the end of a row; 16 such rows make the
        // 1024 bytes checked below.
        EXPECT_EQ(rowLength, 64);
        EXPECT_TRUE(alpha);
        EXPECT_EQ(bits, 8);
        EXPECT_EQ(channels, 4);
        ASSERT_EQ(bytes.size(), 16 * 64);
        // The length is given because the text contains zero bytes, at which a plain C string
        // would end. ARGB32 pixels lie in memory as blue, green, red, alpha on a little-endian
        // machine, so the channels must be reordered for sending.
        EXPECT_EQ(bytes.left(4), QByteArray("\xff\x00\x00\xff", 4));  // red, opaque, RGBA
    }
}

// The limit of 500 counts UTF-16 units of the unescaped text, without the ellipsis. An escaped
// body can therefore be longer: 499 letters, the five characters of one escaped ampersand and the
// ellipsis make 505.
TEST_F(DesktopNotifierTest, ALongBodyIsCutWithoutSplittingACharacter) {
    // One character that takes two UTF-16 units in a QString.
    const QString pair = QString::fromUtf8("\xF0\x9F\x94\x94");
    EXPECT_EQ(DesktopNotifier::bodyText(QString(500, QLatin1Char('a')), false),
              QString(500, QLatin1Char('a')));
    EXPECT_EQ(DesktopNotifier::bodyText(QString(501, QLatin1Char('a')), false),
              QString(500, QLatin1Char('a')) + QChar(0x2026));
    // 499 letters and the pair make 501 units. A cut at 500 would keep half of the pair, so the
    // whole character goes and 499 letters remain.
    EXPECT_EQ(DesktopNotifier::bodyText(QString(499, QLatin1Char('a')) + pair, false),
              QString(499, QLatin1Char('a')) + QChar(0x2026));
    // Cut first, then escaped: the cut never falls inside an entity.
    EXPECT_EQ(
        DesktopNotifier::bodyText(QString(499, QLatin1Char('a')) + QStringLiteral("&&"), true),
        QString(499, QLatin1Char('a')) + QStringLiteral("&amp;") + QChar(0x2026));
}

TEST_F(DesktopNotifierTest, ActionsAndClosingComeFromTheServerAndClosingGoesToIt) {
    serve({QStringLiteral("actions")});
    DesktopNotifier notifier(clientBus());
    ASSERT_EQ(notify(notifier, reminder()), std::optional<std::optional<uint>>(41));
    // The spies must exist before the server sends its signals, as they record only what is
    // emitted after their construction.
    QSignalSpy actions(&notifier, &DesktopNotifier::actionInvoked);
    QSignalSpy closings(&notifier, &DesktopNotifier::notificationClosed);

    // The id is written as unsigned because D-Bus distinguishes signed from unsigned integers, and
    // the protocol's ids are unsigned.
    ASSERT_TRUE(sendServerSignal(QStringLiteral("ActionInvoked"), {41U, QStringLiteral("later")}));
    ASSERT_TRUE(actions.wait(5000));
    EXPECT_EQ(actions.at(0).at(0).toUInt(), 41U);
    EXPECT_EQ(actions.at(0).at(1).toString(), QStringLiteral("later"));

    notifier.close(41);
    // The request travels over the bus, so it reaches the server only while events are being
    // processed.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !server.closed.empty(); }, 5000));
    EXPECT_EQ(server.closed, std::vector<uint>{41});

    ASSERT_TRUE(sendServerSignal(QStringLiteral("NotificationClosed"), {41U, 3U}));
    ASSERT_TRUE(closings.wait(5000));
    EXPECT_EQ(closings.at(0).at(0).toUInt(), 41U);
}

TEST_F(DesktopNotifierTest, WithoutAServerTheAnswerIsNoneAndTheFailureIsSaidOnce) {
    DesktopNotifier notifier(clientBus());
    ::testing::internal::CaptureStderr();
    const auto first = notify(notifier, reminder());
    const auto second = notify(notifier, reminder());
    const std::string said = ::testing::internal::GetCapturedStderr();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(*first, std::nullopt);
    EXPECT_EQ(*second, std::nullopt);
    const std::string line = "memvane: no desktop notification could be shown";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    // The first and the last occurrence are at the same place, so two failures in a row gave one
    // message.
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;

    // A server that comes later is used by the next notification, and a
    // failure after that success is said again.
    serve({});
    EXPECT_EQ(notify(notifier, reminder()), std::optional<std::optional<uint>>(41));
    serverBus().unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    ::testing::internal::CaptureStderr();
    // The callback ran but brought no id. A bare std::nullopt here would instead mean that no
    // answer came at all.
    EXPECT_EQ(notify(notifier, reminder()),
              std::optional<std::optional<uint>>(std::optional<uint>()));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(line), std::string::npos);
}

// The sound of a notification: named to the server, and played by the
// program (through the sound player, here a recorder) only where the server
// plays none.
class DesktopNotifierSoundTest : public DesktopNotifierTest {
protected:
    // The base comes first, then the recorder replaces the player before any test can send
    // something, so no test makes a real sound.
    void SetUp() override {
        DesktopNotifierTest::SetUp();
        notifier_.setSoundPlayer(std::make_unique<testing::RecordingSoundPlayer>(played_));
    }

    DesktopNotification sounding() const {
        DesktopNotification n = reminder();
        n.soundName = QStringLiteral("alarm-clock-elapsed");
        return n;
    }

    // Initialized while the fixture is constructed, before SetUp runs, so clientBus() must already
    // be usable then.
    DesktopNotifier notifier_{clientBus()};
    std::vector<testing::RecordingSoundPlayer::Played> played_;
};

TEST_F(DesktopNotifierSoundTest, TheSoundIsNamedAndPlayedHereOnlyWhereTheServerPlaysNone) {
    serve({QStringLiteral("body"), QStringLiteral("sound")});
    ASSERT_EQ(notify(notifier_, sounding()), std::optional<std::optional<uint>>(41));
    ASSERT_EQ(server.received.size(), 1U);
    EXPECT_EQ(server.received.back().hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("alarm-clock-elapsed"));
    EXPECT_FALSE(server.received.back().hints.contains(QStringLiteral("suppress-sound")));
    EXPECT_TRUE(played_.empty());

    // The answer about "do not disturb" comes before the notification's.
    server.capabilities = {QStringLiteral("body"), QStringLiteral("actions")};
    // This server does not list sound, so the program plays it; the name is still sent along as a
    // hint.
    ASSERT_EQ(notify(notifier_, sounding()), std::optional<std::optional<uint>>(42));
    EXPECT_EQ(server.received.back().hints.value(QStringLiteral("sound-name")).toString(),
              QStringLiteral("alarm-clock-elapsed"));
    ASSERT_EQ(played_.size(), 1U);
    EXPECT_EQ(played_.front().name, QStringLiteral("alarm-clock-elapsed"));
    // The player gets the notification's summary as the description of the sound.
    EXPECT_EQ(played_.front().description, QStringLiteral("Mar 5, 2024 2:07:09 pm"));
}

TEST_F(DesktopNotifierSoundTest, ASilentNotificationAsksForSilenceAndPlaysNothing) {
    for (const QStringList& capabilities :
         {QStringList{QStringLiteral("sound")}, QStringList{QStringLiteral("body")}}) {
        SCOPED_TRACE(capabilities.join(QLatin1Char(' ')).toStdString());
        server.received.clear();
        serve(capabilities);
        ASSERT_TRUE(notify(notifier_, reminder()).has_value());
        ASSERT_EQ(server.received.size(), 1U);
        EXPECT_EQ(server.received.back().hints.value(QStringLiteral("suppress-sound")),
                  QVariant(true));
        EXPECT_FALSE(server.received.back().hints.contains(QStringLiteral("sound-name")));
        // Takes the server away again, so that the next round can serve with other capabilities.
        stopServing();
    }
    EXPECT_TRUE(played_.empty());
}

// No server at all: the tray blinks, and the user who wants to hear a
// reminder hears it.
TEST_F(DesktopNotifierSoundTest, WithoutAServerTheProgramPlaysTheSound) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(notify(notifier_, sounding()),
              std::optional<std::optional<uint>>(std::optional<uint>()));
    // Names no sound, so it must add nothing to played_; the single entry below comes from the
    // first notification.
    EXPECT_EQ(notify(notifier_, reminder()),
              std::optional<std::optional<uint>>(std::optional<uint>()));
    static_cast<void>(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(played_.size(), 1U);
    EXPECT_EQ(played_.front().name, QStringLiteral("alarm-clock-elapsed"));
}

// dunst plays no sounds and says whether its "do not disturb" is on.
TEST_F(DesktopNotifierSoundTest, DunstsDoNotDisturbSilencesTheProgramsSound) {
    auto* dunst = new testing::StandInDunstControl(&server);
    serve({QStringLiteral("body"), QStringLiteral("actions")});
    // Switched between two sends of one notifier, so the state has to be asked for with each
    // sounding notification. Both still get their ids, 41 and 42: the pause withholds the sound,
    // not the notification.
    dunst->pausedNow = true;
    ASSERT_EQ(notify(notifier_, sounding()), std::optional<std::optional<uint>>(41));
    EXPECT_TRUE(played_.empty());
    dunst->pausedNow = false;
    ASSERT_EQ(notify(notifier_, sounding()), std::optional<std::optional<uint>>(42));
    EXPECT_EQ(played_.size(), 1U);
}

}  // namespace
}  // namespace memvane

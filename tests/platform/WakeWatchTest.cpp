/*
 * Tests that WakeWatch emits woken() when logind announces the end of a sleep and not when it
 * announces the start. One private bus serves the whole suite, and a dbusmock process plays logind
 * on it, started by the tests that need it and stopped after each. announceSleep() asks that
 * process to emit PrepareForSleep, which then travels over the bus to the watch.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QVariant>

#include "PrivateBus.h"
#include "platform/WakeWatch.h"

namespace memvane {
namespace {

const QString kLogind = QStringLiteral("org.freedesktop.login1");

// Hears logind's PrepareForSleep on the same connection as the watch made
// before it, so a signal has reached the watch once it has reached this.
class SleepRecorder final : public QObject {
    Q_OBJECT

public:
    explicit SleepRecorder(QDBusConnection bus) {
        bus.connect(kLogind, QStringLiteral("/org/freedesktop/login1"),
                    QStringLiteral("org.freedesktop.login1.Manager"),
                    QStringLiteral("PrepareForSleep"), this, SLOT(record(bool)));
    }
    int count() const { return count_; }

private slots:
    // Counts the start and the end of a sleep alike, so after one full sleep the count is 2.
    void record(bool) { ++count_; }

private:
    int count_ = 0;
};

// A stand-in logind (python3-dbusmock's logind template) on a private bus
// of the suite's own, so that no real sleep is needed and none is caused.
class WakeWatchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        privateBus_ = new testing::PrivateBus;
        address_ = privateBus_->address();
    }
    static void TearDownTestSuite() {
        delete privateBus_;
        privateBus_ = nullptr;
        // Qt keeps a named connection until it is disconnected by name, however many
        // QDBusConnection objects come and go.
        QDBusConnection::disconnectFromBus(QStringLiteral("wake-watch"));
    }

    void SetUp() override {
        ASSERT_FALSE(address_.isEmpty()) << "no private bus (dbus-daemon)";
        // From the second test on, this returns the connection that already exists under the name,
        // which is why it is closed at the end of the suite and not after each test.
        bus_ = QDBusConnection::connectToBus(address_, QStringLiteral("wake-watch"));
        ASSERT_TRUE(bus_.isConnected()) << bus_.lastError().message().toStdString();
    }
    void TearDown() override {
        // The bus outlives the test, so the process must give up logind's name before the next
        // one, which may need to begin without a logind.
        if (logind_.state() != QProcess::NotRunning) {
            logind_.terminate();
            logind_.waitForFinished(5000);
        }
    }

    // Starts the stand-in and waits until it owns logind's name.
    void startLogind() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The --session option below sends dbusmock to the session bus, and this variable makes
        // the private bus that session bus.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        logind_.setProcessEnvironment(environment);
        logind_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        logind_.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--session"),
             QStringLiteral("--template"), QStringLiteral("logind")});
        ASSERT_TRUE(logind_.waitForStarted(5000)) << "python3-dbusmock cannot start";
        // The wait also ends when the process exits, so a missing Python module fails the test at
        // once and not after 30 seconds. The assertion after it then tells the two outcomes apart.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return logind_.state() == QProcess::NotRunning ||
                       bus_.interface()->isServiceRegistered(kLogind).value();
            },
            30000));
        ASSERT_TRUE(bus_.interface()->isServiceRegistered(kLogind).value())
            << "the stand-in logind ended: is python3-dbusmock installed?";
    }

    // The stand-in announces the start (true) or the end (false) of a sleep.
    void announceSleep(bool sleeping) {
        // Qt can send a list of variants, the type in which EmitSignal takes the signal's
        // arguments, only after it has been registered.
        qDBusRegisterMetaType<QList<QDBusVariant>>();
        QDBusMessage call = QDBusMessage::createMethodCall(
            kLogind, QStringLiteral("/org/freedesktop/login1"),
            QStringLiteral("org.freedesktop.DBus.Mock"), QStringLiteral("EmitSignal"));
        // Interface, signal name, D-Bus signature and arguments, in the order EmitSignal expects;
        // "b" stands for one boolean.
        call << QStringLiteral("org.freedesktop.login1.Manager")
             << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
             << QVariant::fromValue(QList<QDBusVariant>{QDBusVariant(sleeping)});
        // The reply shows that the call was carried out, not that the signal has been handled on
        // this side, so callers still wait for it.
        const QDBusMessage reply = bus_.call(call, QDBus::Block, 10000);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    }

    QDBusConnection bus_{QString()};
    QProcess logind_;

    static inline testing::PrivateBus* privateBus_ = nullptr;
    static inline QString address_;
};

TEST_F(WakeWatchTest, TheEndOfASleepIsAnnouncedAndItsStartNot) {
    // A failed ASSERT in a helper returns only from the helper; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(startLogind());
    WakeWatch watch(bus_);
    ASSERT_TRUE(watch.isWatching());
    const SleepRecorder heard(bus_);
    QSignalSpy woken(&watch, &WakeWatch::woken);

    ASSERT_NO_FATAL_FAILURE(announceSleep(true));
    // Without this wait, the zero checked next would also hold while the signal was still on its
    // way.
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.count() == 1; }, 10000));
    EXPECT_EQ(woken.count(), 0) << "going to sleep was taken for waking";

    ASSERT_NO_FATAL_FAILURE(announceSleep(false));
    ASSERT_TRUE(QTest::qWaitFor([&heard] { return heard.count() == 2; }, 10000));
    EXPECT_EQ(woken.count(), 1);
}

TEST_F(WakeWatchTest, ALogindThatStartsLaterIsHeard) {
    WakeWatch watch(bus_);
    // True although nobody owns logind's name yet: watching means being subscribed on the bus, not
    // that logind is running. The subscription made here has to hold when the process starts
    // afterwards.
    ASSERT_TRUE(watch.isWatching());
    QSignalSpy woken(&watch, &WakeWatch::woken);
    ASSERT_NO_FATAL_FAILURE(startLogind());

    ASSERT_NO_FATAL_FAILURE(announceSleep(false));
    EXPECT_TRUE(woken.wait(10000)) << "no wake-up reported";
}

TEST(WakeWatchWithoutBusTest, WatchesNothing) {
    // Nothing listens at this path, so the connection object exists but is not connected.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/bus"), QStringLiteral("wake-watch-no-bus"));
    WakeWatch watch(noBus);
    EXPECT_FALSE(watch.isWatching());
    QDBusConnection::disconnectFromBus(QStringLiteral("wake-watch-no-bus"));
}

}  // namespace
}  // namespace memvane

#include "WakeWatchTest.moc"

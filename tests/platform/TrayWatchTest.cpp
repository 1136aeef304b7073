/*
 * Tests the wait for a system tray in two parts. The fixture's tests give TrayWatch their own
 * availability check, missing-tray report and delays, then call start() and turn the event loop so
 * that polls and the report can come due. The last test asks hasStatusNotifierHost() over a
 * private D-Bus daemon, against a watcher object whose answer the test can switch.
 */
#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <atomic>

#include "PrivateBus.h"
#include "platform/TrayWatch.h"

namespace memvane {
namespace {

using std::chrono::milliseconds;

class TrayWatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        watch.setAvailability([this] {
            ++checks;
            return available;
        });
        watch.setMissingReporter([this] { ++reports; });
        // With a poll every 5 ms and the report due after 30, the 60 ms waits below span about
        // twelve polls and twice the report delay, enough for a surplus check or a second report
        // to show up.
        watch.setPollInterval(milliseconds(5));
        watch.setReportDelay(milliseconds(30));
    }

    TrayWatch watch;
    bool available = false;
    int checks = 0;
    int reports = 0;
};

TEST_F(TrayWatchTest, WithATrayThereIsNothingToWaitFor) {
    available = true;
    watch.start();
    EXPECT_FALSE(watch.isWaiting());
    QTest::qWait(60);
    // The single check is the one start() makes itself; more would mean that polling began
    // although the tray was there.
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(reports, 0);
}

TEST_F(TrayWatchTest, AMissingTrayIsReportedOnceAndTheWaitGoesOn) {
    watch.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return reports == 1; }, 2000));
    const int checksAtReport = checks;
    QTest::qWait(60);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(watch.isWaiting());
    EXPECT_GT(checks, checksAtReport);
}

TEST_F(TrayWatchTest, ATrayThatAppearsEndsTheWaitAndIsAnnouncedOnce) {
    QSignalSpy appeared(&watch, &TrayWatch::trayAppeared);
    // Puts the report far beyond the end of the test, so that only the polls matter.
    watch.setReportDelay(milliseconds(10000));
    watch.start();
    available = true;
    EXPECT_TRUE(appeared.wait(2000));
    // Several more poll periods, in which polling that had not stopped would announce the tray
    // again.
    QTest::qWait(30);
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_FALSE(watch.isWaiting());
    EXPECT_EQ(reports, 0);
}

TEST_F(TrayWatchTest, ATrayThatAppearsBeforeTheReportPreventsIt) {
    // The report is due at 30 ms but the first poll only at 1000, so the tray can be noticed in
    // time only by checking again when the report comes due.
    watch.setPollInterval(milliseconds(1000));
    watch.start();
    available = true;
    QTest::qWait(80);
    EXPECT_EQ(reports, 0);
}

// A StatusNotifierWatcher that says whether a host has registered with it.
// It answers on a thread of its own: the question is asked blocking.
class StandInWatcher final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ isHostRegistered)

public:
    bool isHostRegistered() const { return hostRegistered; }
    // Atomic because the test's thread writes it while the watcher's thread reads it to answer.
    std::atomic<bool> hostRegistered = false;
};

TEST(StatusNotifierHostTest, ATrayNeedsAWatcherWithARegisteredHost) {
    const testing::PrivateBus privateBus;
    ASSERT_FALSE(privateBus.address().isEmpty()) << "no private session bus (dbus-daemon)";
    QDBusConnection client = QDBusConnection::connectToBus(privateBus.address(), "tray-client");
    QDBusConnection server = QDBusConnection::connectToBus(privateBus.address(), "tray-watcher");
    StandInWatcher watcher;
    QThread thread;
    watcher.moveToThread(&thread);
    thread.start();
    EXPECT_FALSE(hasStatusNotifierHost(client)) << "no watcher";

    // The object is registered before the name is claimed, so that anyone who finds the name can
    // already query the object.
    ASSERT_TRUE(server.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                                      QDBusConnection::ExportAllProperties));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")));
    EXPECT_FALSE(hasStatusNotifierHost(client)) << "a watcher without a host";
    watcher.hostRegistered = true;
    EXPECT_TRUE(hasStatusNotifierHost(client));

    // hostRegistered is still true, so the answer can turn to false only because the name is gone.
    server.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher"));
    EXPECT_FALSE(hasStatusNotifierHost(client)) << "the watcher gone";
    QDBusConnection::disconnectFromBus("tray-client");
    QDBusConnection::disconnectFromBus("tray-watcher");
    // A QThread must not be destroyed while it runs, and once it has ended the watcher, which
    // lives on it, can be destroyed from the test's thread.
    thread.quit();
    thread.wait();
}

}  // namespace
}  // namespace memvane

#include "TrayWatchTest.moc"

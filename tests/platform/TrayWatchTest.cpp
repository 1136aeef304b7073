#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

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
    watch.setReportDelay(milliseconds(10000));
    watch.start();
    available = true;
    EXPECT_TRUE(appeared.wait(2000));
    QTest::qWait(30);
    EXPECT_EQ(appeared.count(), 1);
    EXPECT_FALSE(watch.isWaiting());
    EXPECT_EQ(reports, 0);
}

TEST_F(TrayWatchTest, ATrayThatAppearsBeforeTheReportPreventsIt) {
    watch.setPollInterval(milliseconds(1000));
    watch.start();
    available = true;
    QTest::qWait(80);
    EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace memvane

/*
 * Checks what can be seen of a Timer from outside: its interval, its enabled flag, whether it is
 * counting and how much of the count is left. A restart cannot be observed directly, so those
 * tests let part of a long interval pass, change a property and read remainingTime(): close to the
 * full interval means a new count, clearly less means the old one. The tests with a 5 ms interval
 * turn the event loop and count timeout signals instead.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "platform/Timer.h"

namespace memvane {
namespace {

constexpr int kLong = 10000;
// Enough waiting that a count that was not restarted is visibly shorter.
constexpr int kWait = 150;
// A count begun anew must have at least 9900 ms left, and one that ran on through the 150 ms wait
// at most 9870, so no reading can satisfy both bounds.
constexpr int kRestartedAtLeast = kLong - 100;
constexpr int kNotRestartedAtMost = kLong - kWait + 20;

TEST(TimerTest, DefaultsToOneSecondAndCountsFromCreation) {
    Timer timer;
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.enabled());
    EXPECT_TRUE(timer.isCounting());
}

TEST(TimerTest, CreatedDisabledDoesNotCount) {
    Timer timer(nullptr, 500, false);
    EXPECT_EQ(timer.interval(), 500);
    EXPECT_FALSE(timer.isCounting());
    EXPECT_EQ(timer.remainingTime(), -1);
}

TEST(TimerTest, TicksRepeatedlyWhileEnabled) {
    Timer timer(nullptr, 5);
    QSignalSpy ticks(&timer, &Timer::timeout);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks.count() >= 3; }, 2000));
}

TEST(TimerTest, DisablingStopsTheTicks) {
    Timer timer(nullptr, 5);
    QSignalSpy ticks(&timer, &Timer::timeout);
    timer.setEnabled(false);
    // Ten intervals of event loop: a timer that was still running would have ticked by the end.
    QTest::qWait(50);
    EXPECT_EQ(ticks.count(), 0);
    EXPECT_FALSE(timer.isCounting());
}

TEST(TimerTest, AnIntervalOfZeroDoesNotCount) {
    Timer timer(nullptr, 0);
    EXPECT_TRUE(timer.enabled());
    EXPECT_FALSE(timer.isCounting());
}

TEST(TimerTest, AssigningTheValuesItHasKeepsTheCountGoing) {
    Timer timer(nullptr, kLong);
    QTest::qWait(kWait);
    timer.setInterval(kLong);
    timer.setEnabled(true);
    EXPECT_LE(timer.remainingTime(), kNotRestartedAtMost);
}

TEST(TimerTest, ANewIntervalStartsTheCountAnew) {
    Timer timer(nullptr, kLong);
    QTest::qWait(kWait);
    // One millisecond more is enough to count as a different value, where the same value leaves
    // the count alone.
    timer.setInterval(kLong + 1);
    EXPECT_GE(timer.remainingTime(), kRestartedAtLeast);
}

TEST(TimerTest, EnablingADisabledTimerStartsTheCountAnew) {
    Timer timer(nullptr, kLong);
    QTest::qWait(kWait);
    timer.setEnabled(false);
    timer.setEnabled(true);
    EXPECT_GE(timer.remainingTime(), kRestartedAtLeast);
}

TEST(TimerTest, ANewIntervalOfADisabledTimerStartsNothing) {
    Timer timer(nullptr, kLong, false);
    timer.setInterval(1000);
    EXPECT_FALSE(timer.isCounting());
    timer.setEnabled(true);
    EXPECT_EQ(timer.interval(), 1000);
    EXPECT_TRUE(timer.isCounting());
}

}  // namespace
}  // namespace memvane

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "EventLoop.h"
#include "platform/Application.h"
#include "platform/UnixSignalWatcher.h"

namespace memvane {
namespace {

using testing::RunLoop;

struct SignalCase {
    const char* name;
    int number;
};

class UnixSignalWatcherTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(UnixSignalWatcherTest, TheSignalEndsTheLoopFromTheEventLoop) {
    UnixSignalWatcher watcher({SIGTERM, SIGINT, SIGHUP});
    int received = 0;
    QObject::connect(&watcher, &UnixSignalWatcher::signalReceived, [&](int number) {
        received = number;
        Application::instance()->terminate();
    });
    const int code = RunLoop([] { std::raise(GetParam().number); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(received, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, UnixSignalWatcherTest,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

volatile std::sig_atomic_t gEarlierHandlerRan = 0;
extern "C" void EarlierHandler(int) {
    gEarlierHandlerRan = 1;
}

TEST(UnixSignalWatcherRestoreTest, GivesTheEarlierHandlerBackWhenItGoes) {
    struct sigaction earlier {};
    earlier.sa_handler = &EarlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction original {};
    ASSERT_EQ(::sigaction(SIGHUP, &earlier, &original), 0);
    { UnixSignalWatcher watcher({SIGHUP}); }
    gEarlierHandlerRan = 0;
    std::raise(SIGHUP);
    EXPECT_EQ(gEarlierHandlerRan, 1);
    ::sigaction(SIGHUP, &original, nullptr);
}

}  // namespace
}  // namespace memvane

/*
 * Tests that UnixSignalWatcher turns a Unix signal into a Qt signal that can end the event loop,
 * that it gives back the earlier handler when destroyed, and that it leaves the handler alone when
 * it cannot make its pipe. The signals are real, and handlers and the file descriptor limit belong
 * to the whole process, so the tests that change them put them back.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <system_error>

#include "EventLoop.h"
#include "platform/Application.h"
#include "platform/UnixSignalWatcher.h"

namespace memvane {
namespace {

using testing::runLoop;

struct SignalCase {
    const char* name;
    int number;
};

class UnixSignalWatcherTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(UnixSignalWatcherTest, TheSignalEndsTheLoopFromTheEventLoop) {
    // The watcher must exist before the signal is raised: by default each of these three signals
    // ends the process, and the test run with it.
    UnixSignalWatcher watcher({SIGTERM, SIGINT, SIGHUP});
    int received = 0;
    QObject::connect(&watcher, &UnixSignalWatcher::signalReceived, [&](int number) {
        received = number;
        Application::instance()->endProgram();
    });
    const int code = runLoop([] { std::raise(GetParam().number); });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(received, GetParam().number);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, UnixSignalWatcherTest,
                         ::testing::Values(SignalCase{"SIGTERM", SIGTERM},
                                           SignalCase{"SIGINT", SIGINT},
                                           SignalCase{"SIGHUP", SIGHUP}),
                         [](const auto& row) { return std::string(row.param.name); });

// A signal handler may portably write only a few kinds of object, and volatile std::sig_atomic_t
// is one of them.
volatile std::sig_atomic_t gEarlierHandlerRan = 0;
extern "C" void earlierHandler(int) {
    gEarlierHandlerRan = 1;
}

TEST(UnixSignalWatcherRestoreTest, GivesTheEarlierHandlerBackWhenItGoes) {
    struct sigaction earlier {};
    earlier.sa_handler = &earlierHandler;
    sigemptyset(&earlier.sa_mask);
    struct sigaction original {};
    ASSERT_EQ(::sigaction(SIGHUP, &earlier, &original), 0);
    { UnixSignalWatcher watcher({SIGHUP}); }
    // Cleared after the watcher is gone, so that only the raise below can set it.
    gEarlierHandlerRan = 0;
    std::raise(SIGHUP);
    EXPECT_EQ(gEarlierHandlerRan, 1);
    ::sigaction(SIGHUP, &original, nullptr);
}

// With one file descriptor left and two needed for the pipe, the watcher
// raises an error that says what it could not make, and installs nothing.
TEST(UnixSignalWatcherPipeTest, NoDescriptorLeftRaisesAnErrorThatSaysSo) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers check memory through a pipe of their own, which the
    // exhausted descriptors deny them; the regular build runs this test.
    GTEST_SKIP() << "the sanitizers need the file descriptors this test uses up";
#endif
    // dup() takes the lowest free descriptor number, so this finds out which one the next open
    // would get; closing it frees the number again.
    const int lowestFree = ::dup(STDERR_FILENO);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &before), 0);
    struct rlimit original {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &original), 0);
    struct rlimit low = original;
    // The limit is one more than the highest number allowed. If 5 is the lowest free, a limit of 6
    // leaves just 5, and the second end of the pipe fails. Only the soft limit is lowered, so it
    // can be raised again without privileges.
    low.rlim_cur = static_cast<rlim_t>(lowestFree) + 1;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);

    std::string message;
    std::error_code code;
    try {
        UnixSignalWatcher watcher({SIGHUP});
    } catch (const std::system_error& error) {
        message = error.what();
        code = error.code();
    }
    // Restored before the results are checked, so that a failed expectation cannot leave the rest
    // of the run short of descriptors.
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &original), 0);

    // A code that was never set compares unequal too, so this also fails if the constructor does
    // not throw.
    EXPECT_EQ(code, std::errc::too_many_files_open);
    EXPECT_NE(message.find("cannot make the pipe that carries signals"), std::string::npos)
        << message;
    struct sigaction after {};
    ASSERT_EQ(::sigaction(SIGHUP, nullptr, &after), 0);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
}

}  // namespace
}  // namespace memvane

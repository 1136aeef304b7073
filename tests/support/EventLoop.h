#pragma once

#include <QCoreApplication>
#include <QTimer>
#include <functional>

namespace memvane::testing {

// The exit code of a loop that nothing ended before the safety timeout.
inline constexpr int kLoopTimedOut = 99;

// Runs the application's loop with `step` as its first event and returns
// the loop's exit code: 0 when the program terminated, kLoopTimedOut when
// nothing ended it within `timeoutMs`.
inline int runLoop(const std::function<void()>& step, int timeoutMs = 2000) {
    QTimer::singleShot(0, step);
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(kLoopTimedOut); });
    safety.start(timeoutMs);
    return QCoreApplication::exec();
}

}  // namespace memvane::testing

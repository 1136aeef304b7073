#pragma once

#include <QObject>
#include <QString>
#include <stdexcept>
#include <string>

#include "platform/Timer.h"
#include "platform/TrayIcon.h"

namespace memvane::testing {

// A window's component, found by its object name as a user finds a control
// by its caption. A missing one fails the test that asked for it.
template <typename T>
T& findPart(const QObject& window, const char* name) {
    T* part = window.findChild<T*>(QString::fromLatin1(name));
    if (part == nullptr) {
        throw std::logic_error(std::string("no component named ") + name);
    }
    return *part;
}

// The reminder window's due-check timer and tray icon; the about window's
// drift timer.
inline Timer& timerOf(const QObject& window) {
    return findPart<Timer>(window, "Timer1");
}
inline TrayIcon& trayOf(const QObject& window) {
    return findPart<TrayIcon>(window, "CoolTrayIcon1");
}

// One tick of the timer, as its count running out gives it: runs the
// handler connected to it. What the handler raises reaches the caller.
inline void tick(Timer& timer) {
    emit timer.timeout();
}

}  // namespace memvane::testing

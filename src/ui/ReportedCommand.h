#pragma once

#include <utility>

#include "platform/Application.h"

class QObject;

namespace memvane {

// Runs a command that a control's handler starts (a click, a key, a menu
// item) and hands an error it raises to the application's error box right
// here, above the window of `source`, so that it does not unwind through the
// toolkit's mouse, key and menu handling, which is not written for
// exceptions (it would leak the event it was delivering). Without the
// program's application object the error goes on to the caller.
template <typename Command>
void runReported(const QObject* source, Command&& command) {
    try {
        std::forward<Command>(command)();
    } catch (...) {
        Application* application = Application::instance();
        if (application == nullptr) {
            throw;
        }
        application->reportCurrentException(source);
    }
}

}  // namespace memvane

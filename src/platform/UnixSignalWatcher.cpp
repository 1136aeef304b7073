/*
 * Carries Unix signals through a non-blocking pipe into the Qt event loop. The handler writes one
 * byte per signal, the notifier wakes readPipe(), and that emits signalReceived(). Pipe ends and
 * replaced actions are file-wide, since a C handler has no object to reach them through.
 */
#include "platform/UnixSignalWatcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <map>
#include <system_error>

namespace memvane {

namespace {

// Written by the signal handler; set before any handler is installed.
volatile int gWriteEnd = -1;
int gReadEnd = -1;
std::map<int, struct sigaction> gPreviousActions;

extern "C" void writeSignalNumber(int signalNumber) {
    // Only async-signal-safe calls here.
    const int savedErrno = errno;
    // One byte holds the number: 15 for SIGTERM arrives as 15.
    const auto byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(gWriteEnd, &byte, 1);
    errno = savedErrno;
}

}  // namespace

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent), signalNumbers_(signalNumbers) {
    int ends[2];
    // O_NONBLOCK lets readPipe() stop at an empty pipe and keeps the handler from hanging on a
    // full one, where the byte is dropped.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(),
                                "cannot make the pipe that carries signals to the program");
    }
    gReadEnd = ends[0];
    gWriteEnd = ends[1];

    notifier_ = new QSocketNotifier(gReadEnd, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalWatcher::readPipe);

    for (const int number : signalNumbers_) {
        struct sigaction action {};
        action.sa_handler = &writeSignalNumber;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        struct sigaction previous {};
        // Only actions really replaced are remembered for the destructor.
        if (::sigaction(number, &action, &previous) == 0) {
            gPreviousActions[number] = previous;
        }
    }
}

// The old actions return first, so the handler no longer runs for these signals once the pipe
// closes.
UnixSignalWatcher::~UnixSignalWatcher() {
    for (const auto& [number, previous] : gPreviousActions) {
        ::sigaction(number, &previous, nullptr);
    }
    gPreviousActions.clear();
    delete notifier_;
    ::close(gReadEnd);
    ::close(gWriteEnd);
    gReadEnd = -1;
    gWriteEnd = -1;
}

void UnixSignalWatcher::readPipe() {
    unsigned char byte = 0;
    while (::read(gReadEnd, &byte, 1) == 1) {
        emit signalReceived(byte);
    }
}

}  // namespace memvane

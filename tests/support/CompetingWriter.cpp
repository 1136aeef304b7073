/*
 * A background thread takes the file's lock, polls for the gate file, then reads, edits and
 * replaces the file before the lock goes out of scope. Two promises carry its results to the
 * caller, and each return path of the thread sets both, so neither getter is left waiting.
 */
#include "CompetingWriter.h"

#include <chrono>
#include <string>
#include <utility>

#include "store/AtomicFile.h"
#include "store/FileReadResult.h"
#include "store/IniDocument.h"
#include "store/ReminderFileLock.h"

namespace memvane::testing {

namespace {

// Within the lock's patience, so the queued change still gets it.
constexpr auto kQueueWait = std::chrono::milliseconds(1500);

// A change that finds the lock taken queues at the gate ".<name>.wait".
std::filesystem::path gateOf(const std::filesystem::path& file) {
    std::filesystem::path gate = ReminderFileLock::lockPathOf(file);
    gate.replace_extension(".wait");
    return gate;
}

}  // namespace

CompetingWriter::CompetingWriter(std::filesystem::path file, Edit edit)
    : heldResult_(held_.get_future()), editedResult_(edited_.get_future()) {
    // Started in the body, when the promises and futures it relies on exist.
    thread_ = std::thread([this, file = std::move(file), edit = std::move(edit)] {
        const ReminderFileLock lock(file);
        const bool held = lock.state() == ReminderFileLock::State::Held;
        held_.set_value(held);
        if (!held) {
            edited_.set_value(false);
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + kQueueWait;
        while (!std::filesystem::exists(gateOf(file)) &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked again because the loop also ends at the deadline; without a queued change the file
        // stays untouched.
        if (!std::filesystem::exists(gateOf(file))) {
            edited_.set_value(false);
            return;
        }
        const AtomicFile atomic(file);
        FileReadResult read = atomic.read();
        // Any status but Read starts from an empty document.
        IniDocument document(read.status == FileReadStatus::Read ? std::move(read.bytes)
                                                                 : std::string());
        edit(document);
        edited_.set_value(atomic.replace(document.bytes()));
    });
}

CompetingWriter::~CompetingWriter() {
    // Destroying a thread that is still joinable would end the program.
    thread_.join();
}

bool CompetingWriter::holdsLock() {
    // get() uses up the future, so this can be called only once, as can editedWhileQueued().
    return heldResult_.get();
}

bool CompetingWriter::editedWhileQueued() {
    return editedResult_.get();
}

}  // namespace memvane::testing

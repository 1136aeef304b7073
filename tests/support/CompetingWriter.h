#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

namespace memvane {
class IniDocument;
}

namespace memvane::testing {

// Another writer of a reminder file, as `memvane --add` or a second Memvane
// on a synced file would be: it takes the file's lock, waits until a change
// of this process queues for that lock, then makes its own edit to the file
// and lets go. So the queued change runs right after a change that it could
// not have seen before it asked for the lock.
class CompetingWriter final {
public:
    using Edit = std::function<void(IniDocument& document)>;

    CompetingWriter(std::filesystem::path file, Edit edit);
    ~CompetingWriter();
    CompetingWriter(const CompetingWriter&) = delete;
    CompetingWriter& operator=(const CompetingWriter&) = delete;

    // True once it holds the lock; false when it could not take it.
    bool holdsLock();
    // Waits for it to end: true when another change queued while it held
    // the lock and it made its edit.
    bool editedWhileQueued();

private:
    std::promise<bool> held_;
    std::promise<bool> edited_;
    std::future<bool> heldResult_;
    std::future<bool> editedResult_;
    std::thread thread_;
};

}  // namespace memvane::testing

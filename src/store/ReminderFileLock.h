#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace memvane {

// The advisory lock that a process holds while it reads, edits and replaces
// the reminder file, so that two processes (two copies of the program, or
// two machines sharing a home folder) never interleave their changes and
// neither loses the other's lines. Readers take no lock: the file is only
// ever replaced by a rename, so a reader sees the old or the new file whole.
//
// The lock is a flock on a lock file beside the reminder file, named
// ".<file name>.lock": a rename over the reminder file cannot swap the lock
// away. The lock file exists only while a change is under way: the holder
// removes it before it lets go, and whoever then obtains the lock checks
// that the file it holds is still the one under that name, and else starts
// again. So between changes the folder holds the reminder file alone (but
// in a folder with the sticky bit, such as /tmp, where only its owner may
// remove another user's lock file).
//
// A lock file is made with the reminder file's permission bits and group,
// so that every user who may change a shared reminder file may also open
// and take its lock, also one that a killed writer left behind. A link, a
// folder, or another user's lock file that this user may not open, in the
// lock file's place, blocks every change: the state says which file and
// what to do. The same in the place of the gate (".<file name>.wait",
// where waiters queue) only costs fairness: it is passed by.
class ReminderFileLock final {
public:
    enum class State {
        Held,         // this process holds the lock until the object goes
        Unneeded,     // no save may replace the file there (mayReplaceByRename): no change
                      // can be made there either
        Unavailable,  // held by another process beyond the patience, or no lock can be made
        Blocked,      // something else stands where the lock file belongs: obstacle()
    };

    // Long enough for any other process to finish one change, short enough
    // that a hung lock holder does not freeze the window for long.
    static constexpr std::chrono::milliseconds kPatience{2000};

    // Takes the lock for the file (the file itself, links already followed),
    // waiting at most `patience` while another process holds it.
    explicit ReminderFileLock(const std::filesystem::path& file,
                              std::chrono::milliseconds patience = kPatience);
    ~ReminderFileLock();
    ReminderFileLock(const ReminderFileLock&) = delete;
    ReminderFileLock& operator=(const ReminderFileLock&) = delete;

    State state() const { return state_; }
    // When Blocked: the file in the way and what to do about it, a clause
    // that follows "Unable to write to <path>: ".
    const std::string& obstacle() const { return obstacle_; }
    // When Unavailable: why, a clause of the same kind: another process
    // kept the lock beyond the patience, or the system's words for why no
    // lock could be made.
    const std::string& unavailableReason() const { return unavailableReason_; }

    static std::filesystem::path lockPathOf(const std::filesystem::path& file);

private:
    State acquire(const std::filesystem::path& file, std::chrono::milliseconds patience);

    std::filesystem::path lockPath_;
    int fd_ = -1;
    State state_ = State::Unavailable;
    std::string obstacle_;
    std::string unavailableReason_;
};

}  // namespace memvane

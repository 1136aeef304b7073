#include "store/ReminderFileLock.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>
#include <utility>

#include "store/WriteAccess.h"

namespace memvane {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// What a new lock file gets: the reminder file's permission bits (its
// owner's reading and writing always) and its group. A lock file made
// before the reminder file exists gets the bits of the umask, as the new
// reminder file will.
struct Sharing {
    bool known = false;
    mode_t mode = 0;
    gid_t group = 0;
};

Sharing sharingOf(const std::filesystem::path& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    return {true, static_cast<mode_t>((st.st_mode & 0666) | S_IRUSR | S_IWUSR), st.st_gid};
}

void share(int fd, const Sharing& sharing) {
    if (!sharing.known) {
        return;
    }
    // The group only where this user belongs to it (a refusal leaves this
    // user's own); the bits all the same.
    const bool grouped =
        sharing.group == ::getegid() || ::fchown(fd, static_cast<uid_t>(-1), sharing.group) == 0;
    static_cast<void>(grouped);
    static_cast<void>(::fchmod(fd, sharing.mode));
}

// Never follows a link and never waits on a pipe: what is not a regular
// file at the path is found by the caller.
int openLockFile(const std::filesystem::path& path, const Sharing& sharing) {
    constexpr int kFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kFlags, 0666);
    if (fd >= 0) {
        share(fd, sharing);
        return fd;
    }
    if (errno != EEXIST) {
        return -1;
    }
    fd = ::open(path.c_str(), O_RDWR | kFlags);
    if (fd >= 0 || (errno != EACCES && errno != EISDIR)) {
        return fd;
    }
    // Another user's lock file may not be writable for us; flock works on a
    // descriptor opened for reading too. (A folder opens so as well.)
    return ::open(path.c_str(), O_RDONLY | kFlags);
}

enum class Attempt {
    Held,
    Busy,        // held by another process
    Retry,       // removed by its former holder: try again at once
    Failed,      // no lock can be made there
    Unopenable,  // another user's lock file, held or left behind
    Blocked,     // a link, a folder or another file that is no lock file
};

// One try at a lock file, without waiting; on Held, `fd` holds it.
Attempt tryLock(const std::filesystem::path& path, const Sharing& sharing, int& fd) {
    fd = openLockFile(path, sharing);
    if (fd < 0) {
        switch (errno) {
            case EACCES:
                return Attempt::Unopenable;
            case ENOENT:  // removed between the two opens: its holder let go
            case EINTR:
                return Attempt::Busy;
            case ELOOP:  // O_NOFOLLOW met a link
            case ENXIO:  // a socket
                return Attempt::Blocked;
            default:
                return Attempt::Failed;
        }
    }
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode)) {
        ::close(fd);
        fd = -1;
        return Attempt::Blocked;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        fd = -1;
        // Kept for the caller, which tells it when the lock fails.
        errno = error;
        return error == EWOULDBLOCK || error == EINTR ? Attempt::Busy : Attempt::Failed;
    }
    struct stat named {};
    if (::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
        return Attempt::Held;
    }
    // The former holder removed this file before letting go.
    ::close(fd);
    fd = -1;
    return Attempt::Retry;
}

// What stands in the lock file's place and what to do about it; empty when
// nothing does any more.
std::string obstacleAt(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return {};
    }
    const std::string name = path.string();
    if (S_ISLNK(st.st_mode)) {
        return name + " is a symbolic link, not a lock file: remove it";
    }
    if (S_ISDIR(st.st_mode)) {
        return name + " is a folder, not a lock file: remove it";
    }
    if (!S_ISREG(st.st_mode)) {
        return name + " is not a lock file: remove it";
    }
    if (st.st_uid == ::geteuid()) {
        return "the lock file " + name +
               " cannot be opened: once no Memvane is changing the file, remove it";
    }
    return "the lock file " + name +
           " belongs to another user and cannot be opened: once no Memvane is changing the "
           "file, have its owner or an administrator remove it";
}

// Removed while still held: whoever waits on this file finds it gone from
// the folder once it gets the lock, and starts again.
void release(const std::filesystem::path& path, int fd) {
    ::unlink(path.c_str());
    ::close(fd);
}

using Deadline = std::chrono::steady_clock::time_point;

// Waits for news of a removal in the folder: a holder lets go by removing
// its lock file, and that wakes the waiters at once. Without such news (a
// folder that another machine changes) the waits are short pauses.
class RemovalWatch final {
public:
    explicit RemovalWatch(std::filesystem::path folder) : folder_(std::move(folder)) {}
    ~RemovalWatch() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    RemovalWatch(const RemovalWatch&) = delete;
    RemovalWatch& operator=(const RemovalWatch&) = delete;

    // False when the watch was only set up now: try again before waiting,
    // so that no removal goes unseen.
    bool waitUntil(Deadline deadline) {
        if (!started_) {
            started_ = true;
            fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (fd_ >= 0 &&
                ::inotify_add_watch(fd_, folder_.c_str(), IN_DELETE | IN_MOVED_FROM) < 0) {
                ::close(fd_);
                fd_ = -1;
            }
            if (fd_ >= 0) {
                return false;
            }
        }
        constexpr long long kLongestWatchedPauseMs = 20;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        const int pause =
            static_cast<int>(std::clamp<long long>(left, 0, fd_ >= 0 ? kLongestWatchedPauseMs : 1));
        if (fd_ < 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
            return true;
        }
        pollfd wait{fd_, POLLIN, 0};
        if (::poll(&wait, 1, pause) > 0) {
            // Which file went does not matter: any is a reason to try again.
            std::array<char, 4096> events{};
            while (::read(fd_, events.data(), events.size()) > 0) {
            }
        }
        return true;
    }

private:
    std::filesystem::path folder_;
    bool started_ = false;
    int fd_ = -1;
};

struct Taken {
    enum class Outcome { Held, TimedOut, Failed, Blocked };
    Outcome outcome = Outcome::Failed;
    int fd = -1;
    int error = 0;  // when Failed: the system's error
};

// Takes the lock file before the deadline. A link or a folder in its place
// blocks at once; another user's lock file that cannot be opened blocks
// when it is still there at the deadline, or at once when `mayPassBy`.
Taken lockBefore(const std::filesystem::path& path, const Sharing& sharing, Deadline deadline,
                 RemovalWatch& removals, bool mayPassBy) {
    for (;;) {
        int fd = -1;
        const Attempt attempt = tryLock(path, sharing, fd);
        switch (attempt) {
            case Attempt::Held:
                return {Taken::Outcome::Held, fd};
            case Attempt::Failed:
                return {Taken::Outcome::Failed, -1, errno};
            case Attempt::Blocked:
                return {Taken::Outcome::Blocked};
            case Attempt::Retry:
                if (std::chrono::steady_clock::now() >= deadline) {
                    return {Taken::Outcome::TimedOut};
                }
                continue;
            case Attempt::Unopenable:
                if (mayPassBy) {
                    return {Taken::Outcome::Blocked};
                }
                break;
            case Attempt::Busy:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return {attempt == Attempt::Unopenable ? Taken::Outcome::Blocked
                                                   : Taken::Outcome::TimedOut};
        }
        removals.waitUntil(deadline);
    }
}

// A patience as people say it: "2 seconds", "300 ms".
std::string spokenDuration(std::chrono::milliseconds duration) {
    const long long ms = duration.count();
    if (ms % 1000 != 0) {
        return std::to_string(ms) + " ms";
    }
    const long long seconds = ms / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

// Why a lock that could not be taken is not there, for the user: the
// writer to wait for, or the system's error.
std::string whyUnavailable(const Taken& taken, const std::filesystem::path& lockPath,
                           std::chrono::milliseconds patience) {
    if (taken.outcome == Taken::Outcome::TimedOut) {
        return "another program has been changing it for more than " + spokenDuration(patience) +
               " (it holds the lock " + lockPath.string() + "); try again once it is done";
    }
    return "no lock " + lockPath.string() +
           " can be made: " + std::strerror(taken.error != 0 ? taken.error : EIO);
}

}  // namespace

ReminderFileLock::ReminderFileLock(const std::filesystem::path& file,
                                   std::chrono::milliseconds patience)
    : lockPath_(lockPathOf(file)) {
    state_ = acquire(file, patience);
}

ReminderFileLock::~ReminderFileLock() {
    if (fd_ >= 0) {
        release(lockPath_, fd_);
    }
}

std::filesystem::path ReminderFileLock::lockPathOf(const std::filesystem::path& file) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the
    // memcpy inlined from `"." + std::string`.
    std::string name = ".";
    name += file.filename().string();
    name += ".lock";
    return file.parent_path() / name;
}

ReminderFileLock::State ReminderFileLock::acquire(const std::filesystem::path& file,
                                                  std::chrono::milliseconds patience) {
    if (!mayReplaceByRename(file)) {
        return State::Unneeded;
    }
    std::filesystem::path folder = lockPath_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const Sharing sharing = sharingOf(file);
    const Deadline deadline = std::chrono::steady_clock::now() + patience;
    RemovalWatch removals(folder);
    // Waiters queue at a gate before the lock itself: a process that has
    // just let go of the lock, and is still running while the waiters are
    // being woken, would otherwise take it again at once for its next
    // change, and a steady writer could starve the others. At the gate, the
    // waiter that passed it first is the only one that can take the lock.
    std::filesystem::path gatePath = lockPath_;
    gatePath.replace_extension(".wait");
    // While nobody queues, the lock is taken straight away: the gate would
    // double the cost of every change.
    struct stat queue {};
    if (::lstat(gatePath.c_str(), &queue) != 0 && errno == ENOENT) {
        int fd = -1;
        if (tryLock(lockPath_, sharing, fd) == Attempt::Held) {
            fd_ = fd;
            return State::Held;
        }
    }
    // A gate that cannot be used only costs fairness: the lock is taken
    // without it.
    const Taken gate = lockBefore(gatePath, sharing, deadline, removals, true);
    if (gate.outcome == Taken::Outcome::TimedOut || gate.outcome == Taken::Outcome::Failed) {
        unavailableReason_ = whyUnavailable(gate, lockPath_, patience);
        return State::Unavailable;
    }
    const Taken lock = lockBefore(lockPath_, sharing, deadline, removals, false);
    if (gate.fd >= 0) {
        release(gatePath, gate.fd);
    }
    switch (lock.outcome) {
        case Taken::Outcome::Held:
            fd_ = lock.fd;
            return State::Held;
        case Taken::Outcome::Blocked:
            obstacle_ = obstacleAt(lockPath_);
            if (obstacle_.empty()) {
                // Gone by now: another writer's, which it removed.
                unavailableReason_ =
                    whyUnavailable({Taken::Outcome::TimedOut}, lockPath_, patience);
                return State::Unavailable;
            }
            return State::Blocked;
        case Taken::Outcome::TimedOut:
        case Taken::Outcome::Failed:
            break;
    }
    unavailableReason_ = whyUnavailable(lock, lockPath_, patience);
    return State::Unavailable;
}

}  // namespace memvane

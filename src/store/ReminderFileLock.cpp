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
#include <thread>
#include <utility>

namespace memvane {

namespace {

// Write permission on the folder by the permission bits; the superuser,
// who passes access() whatever the bits say, counts a folder without any
// write bit as not writable, as AtomicFile::replace does.
bool mayWriteFolder(const std::filesystem::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0 ||
        ::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return false;
    }
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

int openLockFile(const std::filesystem::path& path) {
    // Another user's lock file may not be writable for us; flock works on a
    // descriptor opened for reading too.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EACCES) {
        return fd;
    }
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
}

enum class Attempt { Held, Busy, Retry, Failed };

// One try at a lock file, without waiting; on Held, `fd` holds it.
Attempt tryLock(const std::filesystem::path& path, int& fd) {
    fd = openLockFile(path);
    if (fd < 0) {
        // EACCES: another user's lock file, or ENOENT: removed between the
        // two opens; either way its holder is about to let go.
        return errno == EACCES || errno == ENOENT || errno == EINTR ? Attempt::Busy
                                                                    : Attempt::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        return error == EWOULDBLOCK || error == EINTR ? Attempt::Busy : Attempt::Failed;
    }
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 && sameFile(held, named)) {
        return Attempt::Held;
    }
    // The former holder removed this file before letting go.
    ::close(fd);
    return Attempt::Retry;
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

// The descriptor of the lock file, held; -1 past the deadline or when the
// file cannot be locked at all.
int lockBefore(const std::filesystem::path& path, Deadline deadline, RemovalWatch& removals) {
    for (;;) {
        int fd = -1;
        switch (tryLock(path, fd)) {
            case Attempt::Held:
                return fd;
            case Attempt::Failed:
                return -1;
            case Attempt::Retry:
                if (std::chrono::steady_clock::now() >= deadline) {
                    return -1;
                }
                continue;
            case Attempt::Busy:
                break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        removals.waitUntil(deadline);
    }
}

}  // namespace

ReminderFileLock::ReminderFileLock(const std::filesystem::path& file,
                                   std::chrono::milliseconds patience)
    : lockPath_(lockPathOf(file)) {
    state_ = acquire(patience);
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

ReminderFileLock::State ReminderFileLock::acquire(std::chrono::milliseconds patience) {
    std::filesystem::path folder = lockPath_.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    if (!mayWriteFolder(folder)) {
        return State::Unneeded;
    }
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
        if (tryLock(lockPath_, fd) == Attempt::Held) {
            fd_ = fd;
            return State::Held;
        }
    }
    const int gate = lockBefore(gatePath, deadline, removals);
    if (gate < 0) {
        return State::Unavailable;
    }
    fd_ = lockBefore(lockPath_, deadline, removals);
    release(gatePath, gate);
    return fd_ >= 0 ? State::Held : State::Unavailable;
}

}  // namespace memvane

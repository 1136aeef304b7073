#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace memvane {

namespace {

constexpr int kMaxLinkHops = 40;

// Closes a descriptor when it goes out of scope.
class FileDescriptor final {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error
    // can show up only here).
    bool Close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// False when reading fails or the file holds more than maxSize bytes.
bool ReadAll(int fd, std::size_t expectedSize, std::size_t maxSize, std::string& bytes) {
    // One read normally takes the whole file; the loop only matters when the
    // file grows between fstat and read.
    bytes.resize(expectedSize + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > maxSize) {
                return false;
            }
            bytes.resize(bytes.size() * 2);
        }
        const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    bytes.resize(filled);
    return filled <= maxSize;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return true;
}

// The file a chain of symbolic links ends at (the path itself when it is no
// link). The end need not exist. Empty on a loop or an unreadable link.
std::optional<std::filesystem::path> ResolveLinks(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return path;
        }
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0 || static_cast<std::size_t>(length) >= target.size()) {
            return std::nullopt;
        }
        target.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(target);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Write permission by the permission bits. The superuser passes access()
// whatever the bits say, so for it a file or folder without any write bit
// counts as not writable too.
bool MayWrite(const std::filesystem::path& path, const struct stat& st) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return false;
    }
    return ::geteuid() != 0 || (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

mode_t NewFileMode() {
    // umask can only be read by setting it; the program is single-threaded
    // when it writes the reminder file, so nothing sees the short change.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

void SyncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() >= 0) {
        // The rename has happened either way; this only makes it durable.
        static_cast<void>(::fsync(fd.Get()));
    }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)) {}

FileReadResult AtomicFile::Read() const {
    FileReadResult result;
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.Get() < 0) {
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0) {
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSize ||
        !ReadAll(fd.Get(), static_cast<std::size_t>(st.st_size), kMaxSize, result.bytes)) {
        result.bytes.clear();
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    result.status = FileReadStatus::Read;
    return result;
}

bool AtomicFile::Replace(std::string_view bytes) const {
    if (bytes.size() > kMaxSize) {
        return false;  // it could not be read back
    }
    // A link stays a link: the file it points to is the one replaced.
    const std::optional<std::filesystem::path> resolved = ResolveLinks(path_);
    if (!resolved) {
        return false;
    }
    const std::filesystem::path& target = *resolved;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && (!S_ISREG(old.st_mode) || !MayWrite(target, old))) {
        return false;
    }
    if (!exists && errno != ENOENT) {
        return false;
    }
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0 || !MayWrite(folder, folderStat)) {
        return false;
    }

    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the
    // memcpy inlined from `"." + std::string`.
    std::string name = ".";
    name += target.filename().string();
    name += ".XXXXXX";
    std::string temporary = (folder / name).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.Get() < 0) {
        return false;
    }
    bool written = WriteAll(fd.Get(), bytes);
    if (written && exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Keeping another owner needs privileges; without them the new file
        // is ours, which is what any editor would leave.
        static_cast<void>(::fchown(fd.Get(), old.st_uid, old.st_gid));
    }
    written = written && ::fchmod(fd.Get(), exists ? (old.st_mode & 07777) : NewFileMode()) == 0;
    written = written && ::fsync(fd.Get()) == 0;
    written = fd.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

}  // namespace memvane

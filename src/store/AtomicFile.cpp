#include "store/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "store/WriteAccess.h"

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

    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error
    // can show up only here).
    bool close() {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// False when reading fails or the file holds more than maxSize bytes.
bool readAll(int fd, std::size_t expectedSize, std::size_t maxSize, std::string& bytes) {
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
            bytes.resize(filled);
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

bool writeAll(int fd, std::string_view bytes) {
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

}  // namespace

std::optional<std::filesystem::path> AtomicFile::resolveLinks(std::filesystem::path path) {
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

namespace {

mode_t newFileMode() {
    // umask can only be read by setting it; the program is single-threaded
    // when it writes the reminder file, so nothing sees the short change.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return static_cast<mode_t>(0666 & ~mask);
}

// The names of the file's extended attributes worth carrying over: the
// access control list (which a file system may keep as an attribute) and
// the user's own attributes. Security labels and trusted attributes belong
// to the system, which sets them on the new file itself.
bool carriedOver(std::string_view name) {
    return name.starts_with("user.") || name == "system.posix_acl_access";
}

// Fills `names` with the file's attribute names, each ended by a zero byte.
// True on success, and on a file system without extended attributes (then
// with no names); false when they could not be listed. The list may change
// between the two calls, so the read is repeated until the size holds.
bool readAttributeNames(const char* path, std::vector<char>& names) {
    for (;;) {
        const ssize_t size = ::listxattr(path, nullptr, 0);
        if (size < 0) {
            // A file system without extended attributes has none to keep.
            return errno == ENOTSUP;
        }
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = ::listxattr(path, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
}

// Copies the access control list and the user attributes of the file at
// `from` to the open file. False when one that is there could not be kept.
bool copyAttributes(const std::filesystem::path& from, int to) {
    std::vector<char> names;
    if (!readAttributeNames(from.c_str(), names)) {
        return false;
    }
    std::vector<char> value;
    for (std::size_t at = 0; at < names.size();) {
        const std::string_view name(names.data() + at);
        at += name.size() + 1;
        if (!carriedOver(name)) {
            continue;
        }
        const std::string key(name);
        ssize_t size = 0;
        for (;;) {
            size = ::getxattr(from.c_str(), key.c_str(), nullptr, 0);
            if (size < 0) {
                break;
            }
            value.resize(static_cast<std::size_t>(size));
            size = ::getxattr(from.c_str(), key.c_str(), value.data(), value.size());
            if (size >= 0 || errno != ERANGE) {
                break;
            }
        }
        if (size < 0) {
            if (errno == ENODATA) {
                continue;  // removed meanwhile
            }
            return false;
        }
        if (::fsetxattr(to, key.c_str(), value.data(), static_cast<std::size_t>(size), 0) != 0) {
            return false;
        }
    }
    return true;
}

// Gives the new file the old one's owner and group where this process may:
// only a privileged process gives a file away, but any writer may set the
// group to one it belongs to.
void keepOwnership(int fd, const struct stat& old) {
    if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) {
        return;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) == 0 ||
        ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) {
        return;
    }
    // Neither is allowed: the new file stays this process's own, which is
    // what any program's save gives it.
}

// mkstemp fills in these six characters with letters and digits.
constexpr std::string_view kTemporaryTail = "XXXXXX";

// The name of a temporary file of `target` up to its random tail:
// ".<file name>.".
std::string temporaryPrefixOf(const std::filesystem::path& target) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the
    // memcpy inlined from `"." + std::string`.
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    return prefix;
}

bool isTemporaryName(std::string_view name, std::string_view prefix) {
    if (name.size() != prefix.size() + kTemporaryTail.size() || !name.starts_with(prefix)) {
        return false;
    }
    name.remove_prefix(prefix.size());
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

void syncFolder(const std::filesystem::path& folder) {
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0) {
        // The rename has happened either way; this only makes it durable.
        static_cast<void>(::fsync(fd.get()));
    }
}

}  // namespace

AtomicFile::AtomicFile(std::filesystem::path path) : path_(std::move(path)) {}

FileReadResult AtomicFile::read() const {
    FileReadResult result;
    // O_NONBLOCK: opening a pipe must not wait for a writer.
    FileDescriptor fd(::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) {
        result.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Unreadable;
        return result;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    if (!S_ISREG(st.st_mode)) {
        result.status = FileReadStatus::NotRegular;
        return result;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMaxSize) {
        result.status = FileReadStatus::TooLarge;
        return result;
    }
    if (!readAll(fd.get(), static_cast<std::size_t>(st.st_size), kMaxSize, result.bytes)) {
        // It grew past the limit while being read, or reading failed.
        result.status =
            result.bytes.size() > kMaxSize ? FileReadStatus::TooLarge : FileReadStatus::Unreadable;
        result.bytes.clear();
        return result;
    }
    result.status = FileReadStatus::Read;
    return result;
}

void AtomicFile::removeAbandonedTemporaries() const {
    const std::optional<std::filesystem::path> target = resolveLinks(path_);
    if (!target) {
        return;
    }
    std::filesystem::path folder = target->parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const std::string prefix = temporaryPrefixOf(*target);
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (const std::filesystem::directory_iterator end; !error && entries != end;
         entries.increment(error)) {
        const std::filesystem::path& entry = entries->path();
        struct stat st {};
        // Only regular files: a link or folder of that name is not ours.
        if (isTemporaryName(entry.filename().native(), prefix) &&
            ::lstat(entry.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // Another user's, in a sticky folder, stays: nothing to be done.
            static_cast<void>(::unlink(entry.c_str()));
        }
    }
}

bool AtomicFile::replace(std::string_view bytes, std::string* why) const {
    // Says why nothing was written, in the words that follow "Unable to
    // write to <path>: ", so that the user can tell a full disk from a
    // read-only folder.
    const auto fail = [why](std::string reason) {
        if (why != nullptr) {
            *why = std::move(reason);
        }
        return false;
    };
    const auto failWithError = [&fail](int error) { return fail(std::strerror(error)); };
    if (bytes.size() > kMaxSize) {
        // It could not be read back.
        return fail("the reminder file would grow larger than it may be");
    }
    // A link stays a link: the file it points to is the one replaced.
    const std::optional<std::filesystem::path> resolved = resolveLinks(path_);
    if (!resolved) {
        return fail("a symbolic link on the way to it loops or cannot be read");
    }
    const std::filesystem::path& target = *resolved;
    std::filesystem::path folder = target.parent_path();
    if (folder.empty()) {
        folder = ".";
    }

    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return failWithError(errno);
    }
    if (exists && !S_ISREG(old.st_mode)) {
        return fail("it is not a regular file");
    }
    if (exists && !mayWrite(target)) {
        return fail("the file is read-only");
    }
    if (!mayReplaceByRename(target)) {
        return fail(mayWrite(folder)
                        ? "the folder " + folder.string() + " lets only a file's owner replace it"
                        : "the folder " + folder.string() + " is read-only");
    }

    std::string name = temporaryPrefixOf(target);
    name += kTemporaryTail;
    std::string temporary = (folder / name).string();
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) {
        return failWithError(errno);
    }
    // The first error met is the one told.
    int error = 0;
    const auto step = [&error](bool done) {
        if (!done && error == 0) {
            error = errno != 0 ? errno : EIO;
        }
        return done;
    };
    bool written = step(writeAll(fd.get(), bytes));
    if (written && exists) {
        // Without privileges the new file is ours, which is what any editor
        // would leave; the group stays where we belong to it.
        keepOwnership(fd.get(), old);
        // Whoever the old file let in, the new one lets in too.
        written = step(copyAttributes(target, fd.get()));
    }
    // After the access control list, which sets the group bits as its mask.
    written =
        written && step(::fchmod(fd.get(), exists ? (old.st_mode & 07777) : newFileMode()) == 0);
    written = written && step(::fsync(fd.get()) == 0);
    written = step(fd.close()) && written;
    if (!written || !step(::rename(temporary.c_str(), target.c_str()) == 0)) {
        ::unlink(temporary.c_str());
        return failWithError(error);
    }
    syncFolder(folder);
    return true;
}

}  // namespace memvane

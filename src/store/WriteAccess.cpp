/*
 * Answers from permissions and ownership whether this process could write a path or rename a new
 * file over it, changing nothing on disk. Failed lookups count as no, except a missing file in
 * mayReplaceByRename.
 */
#include "store/WriteAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace memvane {

namespace {

bool hasWriteBit(const struct stat& st) {
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
}

bool mayAccess(const std::filesystem::path& path, const struct stat& st, int mode) {
    return ::faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0 &&
           (::geteuid() != 0 || hasWriteBit(st));
}

}  // namespace

bool mayWrite(const std::filesystem::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && mayAccess(path, st, W_OK);
}

bool mayReplaceByRename(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as notes.txt has no parent path and lies in the current folder.
    if (folder.empty()) {
        folder = ".";
    }
    struct stat folderStat {};
    if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode) ||
        !mayAccess(folder, folderStat, W_OK | X_OK)) {
        return false;
    }
    const uid_t user = ::geteuid();
    if ((folderStat.st_mode & S_ISVTX) == 0 || user == 0 || folderStat.st_uid == user) {
        return true;
    }
    // In a sticky folder only the owner of a file may rename over it.
    struct stat fileStat {};
    // lstat, since rename replaces a link itself and not its target; a name not yet taken has no
    // owner to ask.
    if (::lstat(file.c_str(), &fileStat) != 0) {
        return errno == ENOENT;
    }
    return fileStat.st_uid == user;
}

}  // namespace memvane

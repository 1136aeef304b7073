#pragma once

#include <QString>
#include <filesystem>

namespace memvane {

// Where the program running on one reminder file is found on the session
// bus: a bus name per reminder file and user, named after a hash of the
// user id and the file's place on its file system (FileSystemPlace), so the
// same file reached through links, ".." or a bind mount is the same
// program. `fileHash` also names its lock.
struct InstanceAddress {
    explicit InstanceAddress(const std::filesystem::path& reminderFile);

    QString fileHash;
    QString busName;

    static QString objectPath();
    static QString interfaceName();
};

}  // namespace memvane

#include "platform/InstanceAddress.h"

#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <optional>
#include <system_error>

#include "MemvaneIdentity.h"
#include "platform/FileSystemPlace.h"

namespace memvane {

namespace {

// The same file reached through links or "..": the same path. The file
// itself need not exist; nothing here creates or opens it.
std::filesystem::path realPath(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) {
        real = std::filesystem::absolute(file, error).lexically_normal();
    }
    return real;
}

// The file's identity: its file system's device and its path on that file
// system, which a bind mount does not change. Not its inode: every save
// puts a new file under the name, and the file or its folder may be made
// only after the program started. The real path where the mount table
// cannot be read.
QByteArray identityOf(const std::filesystem::path& reminderFile) {
    const std::filesystem::path real = realPath(reminderFile);
    const std::optional<FileSystemPlace> place = fileSystemPlace(real);
    if (!place) {
        return QByteArray::fromStdString(real.native());
    }
    QByteArray identity = QByteArray::fromStdString(place->device);
    identity.append('\0');
    identity.append(QByteArray::fromStdString(place->path));
    return identity;
}

// 64 bits of a hash of the user id and the file's identity: they never
// collide for one user's files and keep the names short.
QString hashOfFile(const std::filesystem::path& reminderFile) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(::getuid()));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(identityOf(reminderFile));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

}  // namespace

// An element of a bus name must not start with a digit, hence the letter
// before the hash.
InstanceAddress::InstanceAddress(const std::filesystem::path& reminderFile)
    : fileHash(hashOfFile(reminderFile)),
      busName(QString::fromUtf8(kApplicationId) + QStringLiteral(".i") + fileHash) {}

QString InstanceAddress::objectPath() {
    return QString::fromUtf8(kApplicationObjectPath);
}

QString InstanceAddress::interfaceName() {
    // The interface InstanceServer declares to the bus.
    return QString::fromUtf8(kApplicationId) + QStringLiteral(".Instance");
}

}  // namespace memvane

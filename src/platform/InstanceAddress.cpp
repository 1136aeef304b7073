#include "platform/InstanceAddress.h"

#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <system_error>

#include "MemvaneIdentity.h"
namespace memvane {

namespace {

// The same file reached through links or "..": the same name. The file
// itself need not exist; nothing here creates or opens it.
QByteArray realPath(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) {
        real = std::filesystem::absolute(file, error).lexically_normal();
    }
    return QByteArray::fromStdString(real.native());
}

// 64 bits of a hash of the user id and the real path: they never collide
// for one user's files and keep the names short.
QString hashOfFile(const std::filesystem::path& reminderFile) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(::getuid()));
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(realPath(reminderFile));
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

#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QtGlobal>
#include <cstdio>
#include <exception>
#include <system_error>
#include <utility>

namespace memvane {

namespace {

constexpr int kOwnerRetryMs = 50;

QString runtimeFolderOrDefault(const QString& given) {
    if (!given.isEmpty()) {
        return given;
    }
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QDir::tempPath();
}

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

QByteArray userId() {
    return QByteArray::number(::getuid());
}

// 64 bits of a hash of the user id and the real path: they never collide
// for one user's files and keep the names short.
QString hashOfFile(const std::filesystem::path& reminderFile) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(userId());
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(realPath(reminderFile));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString lockFilePathIn(const QString& runtimeFolder, const QString& fileHash) {
    return QDir(runtimeFolderOrDefault(runtimeFolder))
        .filePath(
            QStringLiteral("memvane-%1-%2.lock").arg(QString::fromLatin1(userId()), fileHash));
}

// An element of a bus name must not start with a digit, hence the letter
// before the hash.
QString busNameFor(const QString& fileHash) {
    return QStringLiteral("org.example.Memvane.i") + fileHash;
}

// No program owns the name (yet). With starting a program for the name
// turned off the bus says NameHasNoOwner, which Qt has no constant for.
bool noOwner(const QDBusMessage& reply) {
    const QString error = reply.errorName();
    return error == QDBusError::errorString(QDBusError::ServiceUnknown) ||
           error == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner");
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& reminderFile,
                               const QString& runtimeFolder, const QDBusConnection& bus,
                               QObject* parent)
    : SingleInstance(hashOfFile(reminderFile), runtimeFolder, bus, parent) {}

SingleInstance::SingleInstance(const QString& fileHash, const QString& runtimeFolder,
                               QDBusConnection bus, QObject* parent)
    : QObject(parent),
      lockFilePath_(lockFilePathIn(runtimeFolder, fileHash)),
      busName_(busNameFor(fileHash)),
      lock_(lockFilePath_),
      bus_(std::move(bus)) {
    // The lock is held for the whole run, so its age says nothing; only a
    // holder that is gone makes it stale.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() {
    if (offered_) {
        // Given back before the lock, without waiting: an exit must not hang
        // on a busy bus at the end of a session, and the bus frees the name
        // with the connection anyway.
        QDBusMessage release = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        release << busName_;
        bus_.send(release);
        bus_.unregisterObject(objectPath());
    }
}

QString SingleInstance::objectPath() {
    return QStringLiteral("/org/example/Memvane");
}

QString SingleInstance::interfaceName() {
    return QStringLiteral("org.example.Memvane.Instance");
}

bool SingleInstance::claim() {
    if (lock_.tryLock(0)) {
        offer();
        return true;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        std::fprintf(stderr, "memvane: cannot use the lock %s; starting without it\n",
                     qPrintable(lockFilePath_));
        return true;
    }
    if (askRunningInstance()) {
        return false;
    }
    // No bus, or the holder is alive but does not answer (stopped or hung):
    // better a second icon than no reminders at all.
    std::fprintf(stderr, "memvane: the running instance does not answer; starting anyway\n");
    return true;
}

QDBusMessage SingleInstance::callToRunningInstance(const QString& method) const {
    QDBusMessage call =
        QDBusMessage::createMethodCall(busName_, objectPath(), interfaceName(), method);
    // Only a running program answers; nothing is to be started for the name.
    call.setAutoStartService(false);
    return call;
}

bool SingleInstance::busReachable() const {
    if (bus_.isConnected()) {
        return true;
    }
    std::fprintf(stderr, "memvane: no session bus to reach the running instance: %s\n",
                 qPrintable(bus_.lastError().message()));
    return false;
}

bool SingleInstance::askRunningInstance() {
    if (!busReachable()) {
        return false;
    }
    const QDBusMessage open = callToRunningInstance(QStringLiteral("Open"));
    QElapsedTimer waited;
    waited.start();
    // The holder takes the name right after the lock; a start that comes in
    // between finds no owner yet and tries again.
    for (;;) {
        const qint64 left = kAnswerTimeoutMs - waited.elapsed();
        if (left <= 0) {
            return false;
        }
        const QDBusMessage reply = bus_.call(open, QDBus::Block, static_cast<int>(left));
        if (reply.type() == QDBusMessage::ReplyMessage) {
            return true;
        }
        if (!noOwner(reply)) {
            std::fprintf(stderr, "memvane: asking the running instance failed: %s\n",
                         qPrintable(reply.errorMessage()));
            return false;
        }
        QThread::msleep(kOwnerRetryMs);
    }
}

void SingleInstance::offer() {
    if (!bus_.isConnected()) {
        std::fprintf(stderr, "memvane: no session bus; later starts cannot reach this one: %s\n",
                     qPrintable(bus_.lastError().message()));
        return;
    }
    // The object first: whoever finds the name finds the object behind it.
    if (!bus_.registerObject(objectPath(), this, QDBusConnection::ExportScriptableSlots)) {
        std::fprintf(stderr, "memvane: cannot offer %s on the session bus\n",
                     qPrintable(objectPath()));
        return;
    }
    // Only the lock holder asks for the name, so it is free; should another
    // program hold it all the same, it keeps it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
        bus_.interface()->registerService(busName_, QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid() ||
        registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "memvane: cannot own %s on the session bus: %s\n",
                     qPrintable(busName_), qPrintable(registered.error().message()));
        bus_.unregisterObject(objectPath());
        return;
    }
    offered_ = true;
}

void SingleInstance::Open() {
    emit openRequested();
}

QString SingleInstance::Add(const QString& key, const QString& storedText) {
    const QString failed = QStringLiteral("org.example.Memvane.Error.AddFailed");
    if (!addHandler_) {
        sendErrorReply(failed, QStringLiteral("this Memvane does not file reminders"));
        return {};
    }
    try {
        return QString::fromStdString(addHandler_(key.toStdString(), storedText.toStdString()));
    } catch (const std::exception& error) {
        sendErrorReply(failed, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        sendErrorReply(failed, QStringLiteral("unknown error"));
    }
    return {};
}

SingleInstance::AddResult SingleInstance::addToRunningInstance(const QString& key,
                                                               const QString& storedText) {
    if (!bus_.isConnected()) {
        return {};
    }
    QDBusMessage add = callToRunningInstance(QStringLiteral("Add"));
    add << key << storedText;
    const QDBusMessage reply = bus_.call(add, QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        return {AddResult::Outcome::Filed, reply.arguments().constFirst().toString()};
    }
    if (noOwner(reply)) {
        return {};
    }
    return {AddResult::Outcome::Failed, reply.errorMessage()};
}

bool SingleInstance::openRunningInstance() {
    if (!busReachable()) {
        return false;
    }
    const QDBusMessage reply =
        bus_.call(callToRunningInstance(QStringLiteral("Open")), QDBus::Block, kAnswerTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return true;
    }
    if (noOwner(reply)) {
        std::fprintf(stderr, "memvane: no Memvane is running on this reminder file\n");
    } else {
        std::fprintf(stderr, "memvane: asking the running instance failed: %s\n",
                     qPrintable(reply.errorMessage()));
    }
    return false;
}

}  // namespace memvane

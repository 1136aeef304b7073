#include "platform/InstanceServer.h"

#include <unistd.h>

#include <QByteArray>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QMetaObject>
#include <QtGlobal>
#include <cstdio>
#include <utility>

namespace memvane {

namespace {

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

QString lockFilePathIn(const QString& runtimeFolder, const QString& fileHash) {
    return QDir(runtimeFolderOrDefault(runtimeFolder))
        .filePath(QStringLiteral("memvane-%1-%2.lock").arg(QString::number(::getuid()), fileHash));
}

}  // namespace

InstanceServer::InstanceServer(const std::filesystem::path& reminderFile,
                               const QString& runtimeFolder, QDBusConnection bus, QObject* parent)
    : QObject(parent),
      address_(reminderFile),
      lockFilePath_(lockFilePathIn(runtimeFolder, address_.fileHash)),
      lock_(lockFilePath_),
      bus_(std::move(bus)) {
    // The lock is held for the whole run, so its age says nothing; only a
    // holder that is gone makes it stale.
    lock_.setStaleLockTime(0);
}

InstanceServer::~InstanceServer() {
    if (offered_) {
        // Given back before the lock, without waiting: an exit must not hang
        // on a busy bus at the end of a session, and the bus frees the name
        // with the connection anyway.
        QDBusMessage release = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ReleaseName"));
        release << address_.busName;
        bus_.send(release);
        bus_.unregisterObject(InstanceAddress::objectPath());
    }
}

InstanceServer::Claim InstanceServer::claim() {
    if (lock_.tryLock(0)) {
        offer();
        return Claim::Run;
    }
    if (lock_.error() != QLockFile::LockFailedError) {
        // Without a lock the bus name alone tells whether a program runs on
        // this file; one that is starting just now is not waited for.
        if (askToOpen(0).done()) {
            return Claim::Opened;
        }
        std::fprintf(stderr, "memvane: cannot use the lock %s; starting without it\n",
                     qPrintable(lockFilePath_));
        offer();
        return Claim::Run;
    }
    const InstanceClient::Answer answer = askToOpen(InstanceClient::kAnswerTimeoutMs);
    if (answer.done()) {
        return Claim::Opened;
    }
    // The holder may have ended while it was asked.
    if (lock_.tryLock(0)) {
        offer();
        return Claim::Run;
    }
    if (!answer.error.isEmpty()) {
        std::fprintf(stderr, "memvane: %s\n", qPrintable(answer.error));
    }
    qint64 holder = 0;
    QString host;
    QString program;
    if (!lock_.getLockInfo(&holder, &host, &program)) {
        holder = 0;
    }
    std::fprintf(stderr,
                 "memvane: process %lld runs on this reminder file but does not answer; "
                 "not starting a second one (end that process first)\n",
                 static_cast<long long>(holder));
    return Claim::Refused;
}

InstanceClient::Answer InstanceServer::askToOpen(int waitForOwnerMs) const {
    return InstanceClient(address_, bus_).open(waitForOwnerMs);
}

void InstanceServer::offer() {
    if (!bus_.isConnected()) {
        std::fprintf(stderr, "memvane: no session bus; later starts cannot reach this one: %s\n",
                     qPrintable(bus_.lastError().message()));
        return;
    }
    // The object first: whoever finds the name finds the object behind it.
    if (!bus_.registerObject(InstanceAddress::objectPath(), this,
                             QDBusConnection::ExportScriptableSlots)) {
        std::fprintf(stderr, "memvane: cannot offer %s on the session bus\n",
                     qPrintable(InstanceAddress::objectPath()));
        return;
    }
    // Only the lock holder asks for the name, so it is free; should another
    // program hold it all the same, it keeps it.
    const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> registered =
        bus_.interface()->registerService(address_.busName,
                                          QDBusConnectionInterface::DontQueueService,
                                          QDBusConnectionInterface::DontAllowReplacement);
    if (!registered.isValid() ||
        registered.value() != QDBusConnectionInterface::ServiceRegistered) {
        std::fprintf(stderr, "memvane: cannot own %s on the session bus: %s\n",
                     qPrintable(address_.busName), qPrintable(registered.error().message()));
        bus_.unregisterObject(InstanceAddress::objectPath());
        return;
    }
    offered_ = true;
}

void InstanceServer::Open() {
    QMetaObject::invokeMethod(this, &InstanceServer::openRequested, Qt::QueuedConnection);
}

void InstanceServer::Check() {
    QMetaObject::invokeMethod(this, &InstanceServer::checkRequested, Qt::QueuedConnection);
}

}  // namespace memvane

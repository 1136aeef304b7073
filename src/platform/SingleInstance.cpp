#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtGlobal>
#include <cstdio>
#include <system_error>

namespace memvane {

namespace {

const QByteArray kOpenRequest = QByteArrayLiteral("open\n");
const QByteArray kOpenAnswer = QByteArrayLiteral("ok\n");
// A request is one short line; anything longer is not one of ours.
constexpr qint64 kLongestRequest = 64;
constexpr int kConnectRetryMs = 50;

QString RuntimeFolder(const QString& given) {
    if (!given.isEmpty()) {
        return given;
    }
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir()) {
        return runtime;
    }
    return QDir::tempPath();
}

// The same file reached through links or "..": the same name. The file
// itself need not exist; nothing here creates or opens it.
QByteArray RealPath(const std::filesystem::path& file) {
    std::error_code error;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (error) {
        real = std::filesystem::absolute(file, error).lexically_normal();
    }
    return QByteArray::fromStdString(real.native());
}

QString BaseName(const std::filesystem::path& reminderFile) {
    const QByteArray uid = QByteArray::number(::getuid());
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(uid);
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(RealPath(reminderFile));
    // 64 bits of the hash keep the socket path short (sockaddr_un holds
    // 108 bytes) and still never collide for one user's files.
    return QStringLiteral("memvane-%1-%2")
        .arg(QString::fromLatin1(uid), QString::fromLatin1(hash.result().toHex().left(16)));
}

}  // namespace

SingleInstance::SingleInstance(const std::filesystem::path& reminderFile,
                               const QString& runtimeFolder, QObject* parent)
    : QObject(parent),
      lockFilePath_(QDir(RuntimeFolder(runtimeFolder)).filePath(BaseName(reminderFile) + ".lock")),
      socketPath_(QDir(RuntimeFolder(runtimeFolder)).filePath(BaseName(reminderFile) + ".socket")),
      lock_(lockFilePath_) {
    // The lock is held for the whole run, so its age says nothing; only a
    // holder that is gone makes it stale.
    lock_.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::claim() {
    if (lock_.tryLock(0)) {
        listen();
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
    // The holder is alive but does not answer (stopped or hung): better a
    // second icon than no reminders at all.
    std::fprintf(stderr, "memvane: the running instance does not answer; starting anyway\n");
    return true;
}

bool SingleInstance::askRunningInstance() {
    QElapsedTimer waited;
    waited.start();
    // The holder listens right after taking the lock; a start that comes in
    // between finds no socket yet and tries again.
    while (waited.elapsed() < kAnswerTimeoutMs) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(kAnswerTimeoutMs)) {
            socket.write(kOpenRequest);
            QByteArray answer;
            while (!answer.endsWith('\n') && socket.waitForReadyRead(kAnswerTimeoutMs)) {
                answer += socket.readAll();
            }
            return answer == kOpenAnswer;
        }
        QThread::msleep(kConnectRetryMs);
    }
    return false;
}

void SingleInstance::listen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a killed program would make listen() fail.
    QLocalServer::removeServer(socketPath_);
    if (!server_->listen(socketPath_)) {
        std::fprintf(stderr, "memvane: cannot listen on %s: %s\n", qPrintable(socketPath_),
                     qPrintable(server_->errorString()));
        return;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* connection = server_->nextPendingConnection()) {
            connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
            connect(connection, &QLocalSocket::readyRead, this,
                    [this, connection] { readRequest(connection); });
            readRequest(connection);
        }
    });
}

void SingleInstance::readRequest(QLocalSocket* connection) {
    if (!connection->canReadLine()) {
        if (connection->bytesAvailable() > kLongestRequest) {
            connection->abort();
        }
        return;
    }
    const QByteArray request = connection->readLine(kLongestRequest);
    if (request != kOpenRequest) {
        connection->abort();
        return;
    }
    connection->write(kOpenAnswer);
    connection->flush();
    emit openRequested();
}

}  // namespace memvane

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVariant>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "PrivateBus.h"
#include "TempDir.h"
#include "platform/InstanceClient.h"
#include "platform/InstanceServer.h"

namespace memvane {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

QString nativePath(const fs::path& path) {
    return QString::fromStdString(path.native());
}

// A later start runs claim() on a thread of its own: it waits for the
// answer, which this thread's event loop gives.
using Claim = InstanceServer::Claim;

std::future<Claim> claimElsewhere(const fs::path& reminderFile, const fs::path& runtime,
                                  const QDBusConnection& bus) {
    auto promise = std::make_shared<std::promise<Claim>>();
    std::future<Claim> result = promise->get_future();
    QThread* thread = QThread::create([promise, reminderFile, runtime, bus] {
        InstanceServer later(reminderFile, nativePath(runtime), bus);
        promise->set_value(later.claim());
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return result;
}

// Runs this thread's event loop until the future is ready. The program
// acts on a request after it has answered: what the request asked for is
// posted by then, and done before this returns.
template <typename T>
T await(std::future<T>& result) {
    for (int i = 0; i < 200; ++i) {
        if (result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
            QCoreApplication::sendPostedEvents();
            return result.get();
        }
        QTest::qWait(50);
    }
    ADD_FAILURE() << "the later start never ended";
    return result.get();
}

// Every test talks over a session bus of its own suite, so that it needs
// no desktop session and leaves no names on one. Each start gets its own
// connection, as a separate program would.
class InstanceServerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        privateBus_ = new testing::PrivateBus;
        address_ = privateBus_->address();
    }
    static void TearDownTestSuite() {
        delete privateBus_;
        privateBus_ = nullptr;
    }

    void SetUp() override {
        // Without a bus nothing here would be tested: that is a failure.
        ASSERT_FALSE(address_.isEmpty()) << "no private session bus (dbus-daemon)";
        fs::create_directory(folder_.filePath("app"));
        fs::create_directory(runtime());
    }
    void TearDown() override {
        for (const QString& name : connections_) {
            QDBusConnection::disconnectFromBus(name);
        }
    }

    QDBusConnection connectBus(const char* name) {
        const QString unique = QStringLiteral("%1-%2").arg(
            QString::fromLatin1(name),
            QString::number(static_cast<qulonglong>(connections_.size())));
        connections_.push_back(unique);
        QDBusConnection bus = QDBusConnection::connectToBus(address_, unique);
        EXPECT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
        return bus;
    }

    fs::path reminderFile() const { return folder_.filePath("app") / "Memvane.ini"; }
    fs::path runtime() const { return folder_.filePath("run"); }

    TempDir folder_;
    std::vector<QString> connections_;

    static inline testing::PrivateBus* privateBus_ = nullptr;
    static inline QString address_;
};

TEST_F(InstanceServerTest, LaterStartOnTheSameFileAsksTheFirstToOpenAndEnds) {
    const QDBusConnection firstBus = connectBus("first");
    InstanceServer first(reminderFile(), nativePath(runtime()), firstBus);
    ASSERT_EQ(first.claim(), Claim::Run);
    QSignalSpy opened(&first, &InstanceServer::openRequested);
    EXPECT_EQ(firstBus.interface()->serviceOwner(first.busName()).value(), firstBus.baseService());

    auto later = claimElsewhere(reminderFile(), runtime(), connectBus("later"));
    EXPECT_EQ(await(later), Claim::Opened);
    EXPECT_EQ(opened.count(), 1);

    // A third start is answered the same way: the first keeps its name.
    auto third = claimElsewhere(reminderFile(), runtime(), connectBus("third"));
    EXPECT_EQ(await(third), Claim::Opened);
    EXPECT_EQ(opened.count(), 2);

    // Nothing was created beside the reminder file, and not the file itself.
    EXPECT_TRUE(fs::is_empty(reminderFile().parent_path()));
}

struct SpellingCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> laterPath;  // folder holds app/
    bool sameFile;
};

class InstanceServerSpellingTest : public InstanceServerTest,
                                   public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(InstanceServerSpellingTest, OnlyTheSameRealFileIsOneInstance) {
    fs::create_directory_symlink(folder_.filePath("app"), folder_.filePath("link"));
    InstanceServer first(reminderFile(), nativePath(runtime()), connectBus("first"));
    ASSERT_EQ(first.claim(), Claim::Run);
    QSignalSpy opened(&first, &InstanceServer::openRequested);

    // A different file also gets a bus name of its own: this start claims it.
    auto later =
        claimElsewhere(GetParam().laterPath(folder_.path()), runtime(), connectBus("later"));
    const Claim laterClaim = await(later);

    EXPECT_EQ(laterClaim, GetParam().sameFile ? Claim::Opened : Claim::Run);
    EXPECT_EQ(opened.count(), GetParam().sameFile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, InstanceServerSpellingTest,
    ::testing::Values(
        SpellingCase{"DotDot", [](const fs::path& f) { return f / "app/../app/Memvane.ini"; },
                     true},
        SpellingCase{"LinkedFolder", [](const fs::path& f) { return f / "link/Memvane.ini"; },
                     true},
        SpellingCase{"OtherFileName", [](const fs::path& f) { return f / "app/Other.ini"; }, false},
        SpellingCase{"OtherFolder", [](const fs::path& f) { return f / "Memvane.ini"; }, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(InstanceServerTest, DifferentFilesAnswerOnlyTheirOwnLaterStarts) {
    const fs::path otherFile = folder_.filePath("app") / "Other.ini";
    InstanceServer first(reminderFile(), nativePath(runtime()), connectBus("first"));
    InstanceServer other(otherFile, nativePath(runtime()), connectBus("other"));
    ASSERT_EQ(first.claim(), Claim::Run);
    ASSERT_EQ(other.claim(), Claim::Run);
    EXPECT_NE(first.busName(), other.busName());
    EXPECT_NE(first.lockFilePath(), other.lockFilePath());
    QSignalSpy firstOpened(&first, &InstanceServer::openRequested);
    QSignalSpy otherOpened(&other, &InstanceServer::openRequested);

    auto later = claimElsewhere(otherFile, runtime(), connectBus("later"));
    EXPECT_EQ(await(later), Claim::Opened);
    EXPECT_EQ(firstOpened.count(), 0);
    EXPECT_EQ(otherOpened.count(), 1);
}

TEST_F(InstanceServerTest, LockOfAKilledInstanceDoesNotBlockAStart) {
    const QString lockFile =
        InstanceServer(reminderFile(), nativePath(runtime()), connectBus("probe")).lockFilePath();
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Only the lock: a killed program's bus name goes with its
        // connection, its lock file stays.
        QLockFile killed(lockFile);
        killed.setStaleLockTime(0);
        const char answer = killed.tryLock(0) ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char answer = 0;
    ASSERT_EQ(::read(ready[0], &answer, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(answer, 'y');
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(fs::exists(lockFile.toStdString()));

    InstanceServer next(reminderFile(), nativePath(runtime()), connectBus("next"));
    ASSERT_EQ(next.claim(), Claim::Run);
    QSignalSpy opened(&next, &InstanceServer::openRequested);
    auto later = claimElsewhere(reminderFile(), runtime(), connectBus("later"));
    EXPECT_EQ(await(later), Claim::Opened);
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(InstanceServerTest, WithoutABusOrAnAnswerOnlyTheHolderRunsAndEachSaysWhy) {
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=") + nativePath(folder_.filePath("no-bus")),
        QStringLiteral("no-bus"));
    connections_.push_back(QStringLiteral("no-bus"));
    ASSERT_FALSE(noBus.isConnected());

    struct Start {
        const char* name;
        QDBusConnection bus;
        Claim claim;
        const char* note;
        qint64 waitsAtLeastMs;
    };
    // The first holds the lock but cannot take its name: it runs all the
    // same. The second finds the lock taken and no bus to ask on. The third
    // has a bus, but the holder never takes its name there: it waits for the
    // name as for a holder that is just starting, then gives up. Neither
    // later start makes a second icon for the file.
    std::vector<std::unique_ptr<InstanceServer>> running;
    for (const Start& start :
         {Start{"Holder", noBus, Claim::Run, "no session bus; later starts", 0},
          Start{"Later", noBus, Claim::Refused, "no session bus to reach", 0},
          Start{"LaterWithBus", connectBus("later"), Claim::Refused, "does not answer in time",
                InstanceClient::kAnswerTimeoutMs}}) {
        SCOPED_TRACE(start.name);
        QElapsedTimer waited;
        waited.start();
        ::testing::internal::CaptureStderr();
        running.push_back(
            std::make_unique<InstanceServer>(reminderFile(), nativePath(runtime()), start.bus));
        EXPECT_EQ(running.back()->claim(), start.claim);
        const std::string note = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(note.find(start.note), std::string::npos) << note;
        if (start.claim == Claim::Refused) {
            // Which process to end, so that the next start runs.
            const std::string holder = "process " + std::to_string(::getpid()) + " runs";
            EXPECT_NE(note.find(holder), std::string::npos) << note;
            EXPECT_NE(note.find("not starting a second one"), std::string::npos) << note;
        }
        EXPECT_GE(waited.elapsed(), start.waitsAtLeastMs);
    }
}

TEST_F(InstanceServerTest, UnusableRuntimeFolderStillLetsTheProgramRun) {
    InstanceServer alone(reminderFile(), nativePath(folder_.filePath("missing")),
                         connectBus("alone"));
    EXPECT_EQ(alone.claim(), Claim::Run);
}

// Without a lock the bus name still tells that a program runs on the file.
TEST_F(InstanceServerTest, WithoutALockALaterStartFindsTheRunningProgramOnTheBus) {
    const fs::path missing = folder_.filePath("missing");
    InstanceServer first(reminderFile(), nativePath(missing), connectBus("first"));
    ASSERT_EQ(first.claim(), Claim::Run);
    QSignalSpy opened(&first, &InstanceServer::openRequested);

    auto later = claimElsewhere(reminderFile(), missing, connectBus("later"));
    EXPECT_EQ(await(later), Claim::Opened);
    EXPECT_EQ(opened.count(), 1);
}

// What a request starts may run a loop of its own until the user acts (an
// error box): the caller has its answer before that, not after.
TEST_F(InstanceServerTest, AnswersBeforeWhatTheRequestStartsHasEnded) {
    InstanceServer first(reminderFile(), nativePath(runtime()), connectBus("first"));
    ASSERT_EQ(first.claim(), Claim::Run);
    const QDBusConnection caller = connectBus("caller");

    struct Request {
        const char* name;
        void (InstanceServer::*signal)();
        std::function<bool()> ask;  // true when the program answered
    };
    const fs::path file = reminderFile();
    const fs::path runtimeFolder = runtime();
    for (const Request& request :
         {Request{"LaterStart", &InstanceServer::openRequested,
                  [&] {
                      InstanceServer later(file, nativePath(runtimeFolder), caller);
                      return later.claim() == Claim::Opened;
                  }},
          Request{"Check", &InstanceServer::checkRequested,
                  [&] { return InstanceClient(file, caller).check().done(); }}}) {
        SCOPED_TRACE(request.name);
        std::future<bool> answered;
        bool answeredBeforeTheLoopEnded = false;
        const QMetaObject::Connection handler = QObject::connect(&first, request.signal, [&] {
            // As a modal box does; this one closes once the caller has its
            // answer, or after twice the caller's patience.
            QEventLoop box;
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, [&] {
                if (answered.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
                    answeredBeforeTheLoopEnded = true;
                    box.quit();
                }
            });
            poll.start(20);
            QTimer::singleShot(2 * InstanceClient::kAnswerTimeoutMs, &box, &QEventLoop::quit);
            box.exec();
        });
        answered = std::async(std::launch::async, request.ask);
        EXPECT_TRUE(await(answered));
        EXPECT_TRUE(QTest::qWaitFor([&] { return answeredBeforeTheLoopEnded; }, 2000));
        QObject::disconnect(handler);
    }
}

// moc takes the interface's name from a literal: it is the one that
// callers use.
TEST(InstanceAddressTest, TheServerOffersTheInterfaceThatCallersCall) {
    const QMetaObject& meta = InstanceServer::staticMetaObject;
    const int index = meta.indexOfClassInfo("D-Bus Interface");
    ASSERT_GE(index, 0);
    EXPECT_EQ(QString::fromLatin1(meta.classInfo(index).value()), InstanceAddress::interfaceName());
}

// A shell command that has filed a reminder asks for a due check; the call
// comes back once the running program has taken it.
TEST_F(InstanceServerTest, CheckAsksTheRunningProgramForADueCheck) {
    InstanceServer first(reminderFile(), nativePath(runtime()), connectBus("first"));
    ASSERT_EQ(first.claim(), Claim::Run);
    QSignalSpy checked(&first, &InstanceServer::checkRequested);
    const QDBusConnection caller = connectBus("caller");
    auto answer = std::async(std::launch::async, [this, caller] {
        return InstanceClient(reminderFile(), caller).check();
    });
    while (answer.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
        QTest::qWait(20);
    }
    // Answered first, done right after.
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(answer.get().done());
    EXPECT_EQ(checked.count(), 1);

    const InstanceClient other(folder_.filePath("other.ini"), caller);
    EXPECT_EQ(other.check().outcome, InstanceClient::Answer::Outcome::NotRunning);
}

// Nothing on the bus writes to the reminder file: a method that filed what
// it is handed would let any program on the session bus put sections, lines
// and keys into it.
TEST_F(InstanceServerTest, NothingButOpenAndCheckIsOffered) {
    InstanceServer first(reminderFile(), nativePath(runtime()), connectBus("first"));
    ASSERT_EQ(first.claim(), Claim::Run);
    QSignalSpy opened(&first, &InstanceServer::openRequested);
    QSignalSpy checked(&first, &InstanceServer::checkRequested);
    const QDBusConnection caller = connectBus("caller");

    struct Call {
        const char* name;
        QString path;
        QString interface;
        QString method;
        QVariantList arguments;
    };
    const QString path = InstanceAddress::objectPath();
    const QString interface = InstanceAddress::interfaceName();
    for (const Call& call :
         {Call{"OtherMethod", path, interface, QStringLiteral("Close"), {}},
          Call{"Add",
               path,
               interface,
               QStringLiteral("Add"),
               {QStringLiteral("20300101000000\r\n[Evil]\r\nx"),
                QStringLiteral("text\r\nInjected=1")}},
          Call{"SignalAsMethod", path, interface, QStringLiteral("openRequested"), {}},
          Call{"OpenWithArgument", path, interface, QStringLiteral("Open"), {QVariant(1)}},
          Call{"CheckWithArgument", path, interface, QStringLiteral("Check"), {QVariant(1)}},
          Call{"OtherInterface",
               path,
               QStringLiteral("org.example.Other"),
               QStringLiteral("Open"),
               {}},
          Call{"OtherPath", QStringLiteral("/other"), interface, QStringLiteral("Open"), {}}}) {
        SCOPED_TRACE(call.name);
        QDBusMessage message =
            QDBusMessage::createMethodCall(first.busName(), call.path, call.interface, call.method);
        message.setArguments(call.arguments);
        auto reply = std::async(std::launch::async, [caller, message] {
            return caller.call(message, QDBus::Block, 2000);
        });
        while (reply.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) {
            QTest::qWait(20);
        }
        // The bus's own refusal: nothing of ours ran.
        const QDBusMessage answer = reply.get();
        EXPECT_EQ(answer.type(), QDBusMessage::ErrorMessage);
        EXPECT_TRUE(
            answer.errorName().startsWith(QStringLiteral("org.freedesktop.DBus.Error.Unknown")))
            << answer.errorName().toStdString();
        EXPECT_EQ(opened.count(), 0);
        EXPECT_EQ(checked.count(), 0);
    }
    EXPECT_FALSE(fs::exists(reminderFile()));
}

}  // namespace
}  // namespace memvane

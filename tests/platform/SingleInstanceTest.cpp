/*
 * Checks that claim() lets one instance run for each real reminder file, and that a later start on
 * the same file gets false and makes the first emit openRequested. The first instance lives on the
 * test's thread and answers from its event loop, so a later start claims on a second thread while
 * Await keeps that loop running. Other tests kill a child process to leave its lock file and
 * socket behind, name a runtime folder that does not exist, or write requests straight to the
 * socket.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QLocalSocket>
#include <QSignalSpy>
#include <QString>
#include <QTest>
#include <QThread>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "TempDir.h"
#include "platform/SingleInstance.h"

namespace memvane {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;

QString Native(const fs::path& path) {
    return QString::fromStdString(path.native());
}

// A later start runs claim() on a thread of its own: it waits for the
// answer, which this thread's event loop gives.
std::future<bool> ClaimElsewhere(const fs::path& reminderFile, const fs::path& runtime) {
    // The thread outlives this function, so it shares ownership of the promise and takes its own
    // copies of the paths.
    auto promise = std::make_shared<std::promise<bool>>();
    std::future<bool> result = promise->get_future();
    QThread* thread = QThread::create([promise, reminderFile, runtime] {
        SingleInstance later(reminderFile, Native(runtime));
        promise->set_value(later.claim());
    });
    // The thread object belongs to the calling thread, whose event loop deletes it after the run
    // has ended.
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
    return result;
}

// Runs this thread's event loop until the future is ready.
bool Await(std::future<bool>& result) {
    // 200 rounds of 50 ms give the later start about 10 seconds.
    for (int i = 0; i < 200; ++i) {
        // A wait of zero only looks at the state; blocking here would stop the event loop that the
        // later start needs for its answer.
        if (result.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready) {
            return result.get();
        }
        QTest::qWait(50);
    }
    ADD_FAILURE() << "the later start never ended";
    return result.get();
}

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder starts empty and the reminder file is not created, so a test can see whether
        // claim() leaves anything in it.
        fs::create_directory(folder_.File("app"));
        fs::create_directory(runtime());
    }
    fs::path reminderFile() const { return folder_.File("app") / "Memvane.ini"; }
    fs::path runtime() const { return folder_.File("run"); }

    TempDir folder_;
};

TEST_F(SingleInstanceTest, LaterStartOnTheSameFileAsksTheFirstToOpenAndEnds) {
    SingleInstance first(reminderFile(), Native(runtime()));
    ASSERT_TRUE(first.claim());
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    auto later = ClaimElsewhere(reminderFile(), runtime());
    EXPECT_FALSE(Await(later));
    EXPECT_EQ(opened.count(), 1);

    // A third start is answered the same way: the first keeps listening.
    auto third = ClaimElsewhere(reminderFile(), runtime());
    EXPECT_FALSE(Await(third));
    EXPECT_EQ(opened.count(), 2);

    // Nothing was created beside the reminder file, and not the file itself.
    EXPECT_TRUE(fs::is_empty(reminderFile().parent_path()));
}

struct SpellingCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> laterPath;  // folder holds app/
    bool sameFile;
};

// The first base brings the folders and paths, the second GetParam().
class SingleInstanceSpellingTest : public SingleInstanceTest,
                                   public ::testing::WithParamInterface<SpellingCase> {};

TEST_P(SingleInstanceSpellingTest, OnlyTheSameRealFileIsOneInstance) {
    // Made for every row, though only LinkedFolder goes through it.
    fs::create_directory_symlink(folder_.File("app"), folder_.File("link"));
    SingleInstance first(reminderFile(), Native(runtime()));
    ASSERT_TRUE(first.claim());
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    auto later = ClaimElsewhere(GetParam().laterPath(folder_.Path()), runtime());
    const bool laterRuns = Await(later);

    // True from claim() means that the start may run: expected for another file, where the first
    // instance must not hear of it either.
    EXPECT_EQ(laterRuns, !GetParam().sameFile);
    EXPECT_EQ(opened.count(), GetParam().sameFile ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, SingleInstanceSpellingTest,
    ::testing::Values(
        SpellingCase{"DotDot", [](const fs::path& f) { return f / "app/../app/Memvane.ini"; },
                     true},
        SpellingCase{"LinkedFolder", [](const fs::path& f) { return f / "link/Memvane.ini"; },
                     true},
        SpellingCase{"OtherFileName", [](const fs::path& f) { return f / "app/Other.ini"; }, false},
        SpellingCase{"OtherFolder", [](const fs::path& f) { return f / "Memvane.ini"; }, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SingleInstanceTest, LockAndSocketOfAKilledInstanceDoNotBlockAStart) {
    // The child reports through this pipe once it has claimed. Without it the kill could come
    // before the lock file and the socket exist.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child keeps its claim in pause() until SIGKILL ends it. No destructor runs then, so
    // nothing is tidied up. Should pause() return, _exit keeps the child from running the rest of
    // the test.
    if (child == 0) {
        SingleInstance killed(reminderFile(), Native(runtime()));
        const char answer = killed.claim() ? 'y' : 'n';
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
    // kill() may return while the child still exists; after waitpid it is gone, and next meets
    // only what it left on disk.
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    // Built before the checks because it supplies the two paths, and claimed after them because
    // its own claim would make the files exist anyway.
    SingleInstance next(reminderFile(), Native(runtime()));
    // The killed instance left both behind.
    ASSERT_TRUE(fs::exists(next.lockFilePath().toStdString()));
    ASSERT_TRUE(fs::exists(next.socketPath().toStdString()));

    ASSERT_TRUE(next.claim());
    // A true claim() is not enough: the request of a later start must also reach next through a
    // working socket at the same path.
    QSignalSpy opened(&next, &SingleInstance::openRequested);
    auto later = ClaimElsewhere(reminderFile(), runtime());
    EXPECT_FALSE(Await(later));
    EXPECT_EQ(opened.count(), 1);
}

TEST_F(SingleInstanceTest, UnusableRuntimeFolderStillLetsTheProgramRun) {
    // The folder is not created, so claim() cannot put anything there; it must still return true.
    SingleInstance alone(reminderFile(), Native(folder_.File("missing")));
    EXPECT_TRUE(alone.claim());
}

TEST_F(SingleInstanceTest, AnythingButTheOpenRequestIsRefused) {
    SingleInstance first(reminderFile(), Native(runtime()));
    ASSERT_TRUE(first.claim());
    QSignalSpy opened(&first, &SingleInstance::openRequested);

    // An unknown word, the word open without its line end, and a line of 101 bytes.
    for (const QByteArray& request :
         {QByteArray("close\n"), QByteArray("open"), QByteArray(100, 'o') + "\n"}) {
        SCOPED_TRACE(request.left(20).toStdString());
        QLocalSocket socket;
        socket.connectToServer(first.socketPath());
        ASSERT_TRUE(socket.waitForConnected(1000));
        // Set up before the request is written, so that the hang-up cannot be missed. Its wait()
        // also runs the event loop in which the first instance reads the request.
        QSignalSpy closed(&socket, &QLocalSocket::disconnected);
        socket.write(request);
        socket.flush();
        if (request.endsWith('\n')) {
            // Our side hangs up on a request it does not know.
            EXPECT_TRUE(closed.wait(2000));
        } else {
            // Without a line end the request may still be incomplete, so no hang-up is demanded;
            // the wait only gives a wrong openRequested time to show.
            closed.wait(300);
        }
        EXPECT_EQ(opened.count(), 0);
        EXPECT_TRUE(socket.readAll().isEmpty());
    }
}

}  // namespace
}  // namespace memvane

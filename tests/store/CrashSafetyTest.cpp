#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "store/IniDocument.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;

constexpr int kKills = 200;
constexpr auto kTimeBudget = std::chrono::seconds(90);

pid_t startWriter(const fs::path& file, const fs::path& log, int seed) {
    const std::string program = MEMVANE_CRASH_WRITER;
    const std::string fileArg = file.string();
    const std::string logArg = log.string();
    const std::string seedArg = std::to_string(seed);
    std::vector<char*> argv = {
        const_cast<char*>(program.c_str()), const_cast<char*>(fileArg.c_str()),
        const_cast<char*>(logArg.c_str()), const_cast<char*>(seedArg.c_str()), nullptr};
    const pid_t child = ::fork();
    if (child == 0) {
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

// The file's content before the first logged change and after each one;
// `underWay` tells whether the last change had not yet returned.
struct Replay {
    std::vector<std::string> states;
    bool underWay = false;
};

Replay replayLog(const std::string& start, const std::string& log) {
    Replay replay{{start}, false};
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        if (lines.eof()) {
            break;  // a line cut by the kill: its change had not begun
        }
        std::istringstream fields(line);
        std::string mark, number, op, key, other, value;
        fields >> mark >> number;
        if (mark == "E") {
            replay.underWay = false;
            continue;
        }
        IniDocument document(replay.states.back());
        fields >> op >> key;
        if (op == "W") {
            fields >> value;
            document.setKey(kRemindersSection, key, value);
        } else if (op == "D") {
            document.deleteKey(kRemindersSection, key);
        } else {
            fields >> other >> value;
            document.deleteKey(kRemindersSection, key);
            document.setKey(kRemindersSection, other, value);
        }
        replay.states.push_back(document.bytes());
        replay.underWay = true;
    }
    return replay;
}

bool isTemporaryName(const std::string& name) {
    return name.size() == std::string(".Memvane.ini.XXXXXX").size() &&
           name.starts_with(".Memvane.ini.");
}

// A writer that files, deletes and re-files reminders is killed at random
// moments, many times over. After each kill the file is exactly as it was
// before or after the change under way, never torn or empty, and it reads
// as such even with the temporary files that killed writes leave behind.
TEST(CrashSafety, KilledWriterLeavesTheFileBeforeOrAfterTheChange) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    const fs::path log = dir.filePath("writer.log");
    std::string state =
        "; mine\r\n[Reminders]\r\n20240305140709=Call Ann\r\n[Other]\r\ncolour=blue\r\n";
    testing::writeFileBytes(file, state);

    std::mt19937 random(8);
    const auto deadline = std::chrono::steady_clock::now() + kTimeBudget;
    int kills = 0;
    int killsDuringAChange = 0;
    int leftBefore = 0;
    std::size_t changes = 0;
    for (; kills < kKills && std::chrono::steady_clock::now() < deadline; ++kills) {
        SCOPED_TRACE("kill " + std::to_string(kills));
        const pid_t writer = startWriter(file, log, kills);
        ASSERT_GT(writer, 0);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 100000)(random)));
        ASSERT_EQ(::kill(writer, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;

        const std::string logText = fs::exists(log) ? testing::readFileBytes(log) : "";
        const Replay replay = replayLog(state, logText);
        const std::string actual = testing::readFileBytes(file);
        ASSERT_FALSE(actual.empty());
        if (replay.underWay) {
            ++killsDuringAChange;
            const std::string& before = replay.states[replay.states.size() - 2];
            leftBefore += actual == before ? 1 : 0;
            ASSERT_TRUE(actual == before || actual == replay.states.back()) << "torn file:\n"
                                                                            << actual << "\nlog:\n"
                                                                            << logText;
        } else {
            ASSERT_EQ(actual, replay.states.back()) << "log:\n" << logText;
        }
        EXPECT_EQ(ReminderIni(file).ReadAllEntries(kRemindersSection),
                  IniDocument(actual).readSection(kRemindersSection).lines());
        changes += replay.states.size() - 1;
        state = actual;
        fs::remove(log);
    }
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        const std::string name = entry.path().filename().string();
        // A writer killed while it held the lock, or waited at its gate,
        // leaves that file; the next change takes it over and removes it,
        // and so it does with the temporary files of killed writers.
        if (name != "Memvane.ini" && name != ".Memvane.ini.lock" && name != ".Memvane.ini.wait") {
            EXPECT_TRUE(isTemporaryName(name)) << name;
            ++leftovers;
        }
    }
    std::cout << kills << " kills, " << killsDuringAChange << " during a change (" << leftBefore
              << " left the file before it), " << changes << " changes begun, " << leftovers
              << " temporary files left\n";
    EXPECT_GE(kills, kKills / 4) << "too few kills within the time budget";
    // Each writer's first change removes what the one before left; a
    // writer killed before that change has made none of its own.
    EXPECT_LE(leftovers, 1);
    EXPECT_GT(killsDuringAChange, 0) << "no kill came while a change was under way";
}

}  // namespace
}  // namespace memvane

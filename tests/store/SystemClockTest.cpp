#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "store/SystemClock.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

// Set in the copy of this test that runs in a mount namespace of its own:
// the folder that holds the zone file bound over /etc/localtime.
constexpr char kZoneFolderVariable[] = "MEMVANE_TEST_ZONE_FOLDER";
constexpr char kTestName[] = "SystemClockTest.FollowsAChangeOfTheTimeZoneWhileRunning";

// Fixed zones without daylight saving time: UTC+5 and UTC-3.
const fs::path kFirstZone = "/usr/share/zoneinfo/Etc/GMT-5";
const fs::path kSecondZone = "/usr/share/zoneinfo/Etc/GMT+3";

struct Outcome {
    int status = -1;
    std::string output;
};

Outcome runShell(const std::string& command) {
    Outcome outcome;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        outcome.output.append(buffer, read);
    }
    outcome.status = pclose(pipe);
    return outcome;
}

bool succeeded(const Outcome& outcome) {
    return outcome.status != -1 && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0;
}

// Inside the private mount namespace: the system's zone is a copy of the
// first zone; the running clock is read, the copy becomes the second zone
// (as a tool that switches the zone rewrites it), and the clock is read
// again.
void changeTheZoneUnderTheClock(const fs::path& folder) {
    // TZ would take the zone from the environment instead of the system.
    ::unsetenv("TZ");
    const fs::path zone = folder / "localtime";
    writeFileBytes(zone, readFileBytes(kFirstZone));
    ASSERT_EQ(::mount(zone.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr), 0)
        << std::strerror(errno);

    const SystemClock clock;
    const DateTime before = clock.now();

    writeFileBytes(zone, readFileBytes(kSecondZone));
    // The C library recognises a changed zone file by its identity and its
    // modification time, to the second; a rewrite within the same second as
    // the first reading is given a time of its own.
    struct stat status {};
    ASSERT_EQ(::stat(zone.c_str(), &status), 0);
    const struct timespec times[2] = {{status.st_atim.tv_sec, 0}, {status.st_mtim.tv_sec - 60, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, zone.c_str(), times, 0), 0) << std::strerror(errno);

    const DateTime after = clock.now();
    // UTC+5 to UTC-3: the local time goes back eight hours, give or take
    // the moments between the two readings.
    const double hours = (after.days() - before.days()) * 24.0;
    EXPECT_NEAR(hours, -8.0, 1.0 / 60.0);
}

TEST(SystemClockTest, FollowsAChangeOfTheTimeZoneWhileRunning) {
    if (const char* folder = std::getenv(kZoneFolderVariable)) {
        changeTheZoneUnderTheClock(folder);
        return;
    }
    ASSERT_TRUE(fs::exists(kFirstZone) && fs::exists(kSecondZone)) << "no zone files (tzdata)";
    // The zone is swapped in a mount namespace of its own, which needs root
    // or a user namespace; without either there is nothing to run it in.
    if (!succeeded(runShell("unshare -m --propagation private true"))) {
        GTEST_SKIP() << "cannot make a private mount namespace (unshare -m): the change of "
                        "time zone is NOT tested";
    }
    const TempDir folder;
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const Outcome inside = runShell(
        std::string(kZoneFolderVariable) + "='" + folder.path().string() +
        "' unshare -m --propagation private '" + self.string() + "' --gtest_filter=" + kTestName);
    EXPECT_TRUE(succeeded(inside)) << inside.output;
    // The copy inside must have run the test, not skipped or missed it.
    EXPECT_NE(inside.output.find("[  PASSED  ] 1 test"), std::string::npos) << inside.output;
}

}  // namespace
}  // namespace memvane

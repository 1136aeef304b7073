#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/CanberraSoundPlayer.h"
#include "platform/SoundSetting.h"

namespace memvane {
namespace {

using testing::TempDir;
using testing::writeFileBytes;

QString qPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The tests' main points XDG_CONFIG_HOME at a folder of its own, and the
// switch is looked for there, as QSettings("memvane", "memvane") has it.
TEST(SoundSettingTest, LivesInTheUsersConfigurationFolder) {
    EXPECT_EQ(SoundSetting::userFile().toStdString(),
              qEnvironmentVariable("XDG_CONFIG_HOME").toStdString() + "/memvane/memvane.conf");
    EXPECT_EQ(SoundSetting().file(), SoundSetting::userFile());
    EXPECT_TRUE(SoundSetting().enabled());
}

TEST(SoundSettingTest, TheSoundIsOnUnlessTheUserTurnedItOff) {
    const TempDir dir;
    EXPECT_TRUE(SoundSetting(qPath(dir.filePath("none.conf"))).enabled());
    const std::pair<std::string, bool> cases[] = {
        {"[Sound]\nenabled=false\n", false}, {"[Sound]\nenabled=False\n", false},
        {"[Sound]\nenabled=0\n", false},     {"[Sound]\nenabled=true\n", true},
        {"[Other]\nenabled=false\n", true},  {"", true},
    };
    int n = 0;
    for (const auto& [text, enabled] : cases) {
        SCOPED_TRACE(text);
        const std::filesystem::path file = dir.filePath("case" + std::to_string(++n) + ".conf");
        writeFileBytes(file, text);
        EXPECT_EQ(SoundSetting(qPath(file)).enabled(), enabled);
    }
}

// Read anew each time: a change counts without a restart.
TEST(SoundSettingTest, AChangedSwitchCountsAtOnce) {
    const TempDir dir;
    const std::filesystem::path file = dir.filePath("memvane.conf");
    const SoundSetting setting(qPath(file));
    writeFileBytes(file, "[Sound]\nenabled=false\n");
    EXPECT_FALSE(setting.enabled());
    writeFileBytes(file, "[Sound]\nenabled=true\n");
    EXPECT_TRUE(setting.enabled());
}

// The real player, with libcanberra's ALSA driver on ALSA's "null" device:
// no sound card, and nothing to hear. The sound (sound-theme-freedesktop)
// is decoded and played through to its end on the player's thread.
class CanberraSoundPlayerTest : public ::testing::Test {
protected:
    struct Outcomes {
        std::mutex mutex;
        std::condition_variable came;
        std::vector<std::pair<bool, QString>> list;
    };

    CanberraSoundPlayer::Done recorder() {
        return [outcomes = outcomes_](bool played, const QString& why) {
            const std::lock_guard lock(outcomes->mutex);
            outcomes->list.emplace_back(played, why);
            outcomes->came.notify_all();
        };
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(outcomes_->mutex);
        return outcomes_->came.wait_for(lock, std::chrono::seconds(20),
                                        [&] { return outcomes_->list.size() >= count; });
    }

    std::shared_ptr<Outcomes> outcomes_ = std::make_shared<Outcomes>();
};

TEST_F(CanberraSoundPlayerTest, PlaysWithoutHoldingTheCallerUp) {
    CanberraSoundPlayer player(QStringLiteral("alsa"), QStringLiteral("null"), recorder());
    const auto before = std::chrono::steady_clock::now();
    player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("A reminder"));
    player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("Another"));
    // Only a thread is started: far below what a sound server that hangs
    // would cost, with room for a busy machine or a sanitizer.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    ASSERT_TRUE(waitFor(2));
    const std::lock_guard lock(outcomes_->mutex);
    for (const auto& [played, why] : outcomes_->list) {
        EXPECT_TRUE(played) << why.toStdString();
    }
}

TEST_F(CanberraSoundPlayerTest, ASoundThatCannotBePlayedIsSaidOnce) {
    ::testing::internal::CaptureStderr();
    {
        CanberraSoundPlayer player(QStringLiteral("alsa"), QStringLiteral("null"), recorder());
        player.play(QStringLiteral("memvane-no-such-sound"), QStringLiteral("A reminder"));
        player.play(QStringLiteral("memvane-no-such-sound"), QStringLiteral("A reminder"));
        ASSERT_TRUE(waitFor(2));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::lock_guard lock(outcomes_->mutex);
    EXPECT_FALSE(outcomes_->list.front().first);
    const std::string line = "memvane: the reminder sound could not be played (";
    EXPECT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << said;
}

// A player that never played ends at once; one that did waits for its
// thread to close libcanberra's context, a second at most.
TEST_F(CanberraSoundPlayerTest, EndsWithoutWaitingLong) {
    auto before = std::chrono::steady_clock::now();
    { const CanberraSoundPlayer idle; }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(500));
    {
        CanberraSoundPlayer player(QStringLiteral("alsa"), QStringLiteral("null"), recorder());
        player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("A reminder"));
        ASSERT_TRUE(waitFor(1));
        before = std::chrono::steady_clock::now();
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
}

}  // namespace
}  // namespace memvane

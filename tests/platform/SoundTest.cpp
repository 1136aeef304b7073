#include <gtest/gtest.h>

#include <QString>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "platform/CanberraSoundPlayer.h"
#include "platform/SoundSetting.h"
#include "platform/Translation.h"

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

// The usual spellings of a yes/no switch, in any case, under a section and
// a key in any case: a switch the user wrote must never be silently ignored.
struct SwitchRow {
    const char* name;
    const char* text;
    bool enabled;
};

std::ostream& operator<<(std::ostream& out, const SwitchRow& row) {
    return out << row.name;
}

class SoundSwitchTest : public ::testing::TestWithParam<SwitchRow> {};

TEST_P(SoundSwitchTest, TakesTheUsualSpellings) {
    const TempDir dir;
    const std::filesystem::path file = dir.filePath("memvane.conf");
    writeFileBytes(file, GetParam().text);
    ::testing::internal::CaptureStderr();
    const bool enabled = SoundSetting(qPath(file)).enabled();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(enabled, GetParam().enabled);
    EXPECT_EQ(said, "") << "all of these are understood";
}

const SwitchRow kSwitchRows[] = {
    {"No", "[Sound]\nenabled=no\n", false},
    {"Off", "[Sound]\nenabled=off\n", false},
    {"OffInCapitals", "[Sound]\nenabled=OFF\n", false},
    {"FalseWithBlanks", "[Sound]\nenabled = false \n", false},
    {"KeyInCapitals", "[Sound]\nEnabled=false\n", false},
    {"SectionInLowerCase", "[sound]\nenabled=false\n", false},
    {"SectionInCapitals", "[SOUND]\nENABLED=No\n", false},
    {"Yes", "[Sound]\nenabled=yes\n", true},
    {"On", "[sound]\nEnabled=On\n", true},
    {"One", "[Sound]\nenabled=1\n", true},
    // Another spelling that says off, beside one that says on: the user
    // wrote an off switch.
    {"OffBesideOn", "[Sound]\nenabled=true\n[sound]\nenabled=off\n", false},
};

INSTANTIATE_TEST_SUITE_P(Spellings, SoundSwitchTest, ::testing::ValuesIn(kSwitchRows),
                         [](const ::testing::TestParamInfo<SwitchRow>& row) {
                             return std::string(row.param.name);
                         });

// What is not understood is said once on standard error, with the file,
// and leaves the sound on; what is understood beside it still counts.
TEST(SoundSettingTest, SaysOnceWhatItDoesNotUnderstand) {
    const TempDir dir;
    const std::filesystem::path file = dir.filePath("memvane.conf");
    writeFileBytes(file, "[Sound]\nenabled=maybe\n");
    const SoundSetting setting(qPath(file));
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(setting.enabled());
    EXPECT_TRUE(setting.enabled());
    std::string said = ::testing::internal::GetCapturedStderr();
    const std::string value =
        "memvane: " + file.string() + ": [Sound] enabled=maybe is not understood";
    EXPECT_EQ(said.find(value), 0U) << said;
    EXPECT_EQ(said.find("memvane:", 1), std::string::npos) << "said twice: " << said;

    // A key of another name (a typing error) is said as well, once; the
    // switch beside it counts.
    writeFileBytes(file, "[sound]\nenable=false\nEnabled=off\n");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(setting.enabled());
    EXPECT_FALSE(setting.enabled());
    said = ::testing::internal::GetCapturedStderr();
    const std::string key = "memvane: " + file.string() + ": [sound] enable is not understood";
    EXPECT_EQ(said.find(key), 0U) << said;
    EXPECT_EQ(said.find("memvane:", 1), std::string::npos) << "said twice: " << said;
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

// On a machine without a sound card (here: ALSA has no card of that name),
// libasound's own complaints ("ALSA lib confmisc.c:...") stay off standard
// error at every sound, and the one line says what failed in plain words,
// not libcanberra's "File or data not found" for a sound file that exists.
TEST_F(CanberraSoundPlayerTest, NoSoundCardIsSaidOnceInPlainWords) {
    ::testing::internal::CaptureStderr();
    {
        CanberraSoundPlayer player(QStringLiteral("alsa"), QStringLiteral("hw:CARD=MemvaneNoCard"),
                                   recorder());
        player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("A reminder"));
        player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("Another"));
        ASSERT_TRUE(waitFor(2));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "memvane: the reminder sound could not be played (no sound device was found)\n");
    const std::lock_guard lock(outcomes_->mutex);
    for (const auto& [played, why] : outcomes_->list) {
        EXPECT_FALSE(played);
        EXPECT_EQ(why.toStdString(), "no sound device was found");
    }
}

// The reason is the user's language too, not libcanberra's English.
TEST_F(CanberraSoundPlayerTest, SaysWhyInTheUsersLanguage) {
    const Translation german({QStringLiteral("de")});
    ASSERT_EQ(german.language(), QStringLiteral("de"));
    ::testing::internal::CaptureStderr();
    {
        CanberraSoundPlayer player(QStringLiteral("alsa"), QStringLiteral("hw:CARD=MemvaneNoCard"),
                                   recorder());
        player.play(QStringLiteral("alarm-clock-elapsed"), QStringLiteral("A reminder"));
        ASSERT_TRUE(waitFor(1));
    }
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "memvane: der Erinnerungston konnte nicht abgespielt werden (kein Audiogerät "
              "gefunden)\n");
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

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

#include "platform/DefaultReminderFileLocation.h"

namespace memvane {
namespace {

// Sets an environment variable for one test and puts it back after.
class ScopedVariable final {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value == nullptr) {
            ::unsetenv(name);
        } else {
            ::setenv(name, value, 1);
        }
    }
    ~ScopedVariable() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

struct DataHomeCase {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* folder;
};

void PrintTo(const DataHomeCase& row, std::ostream* os) {
    *os << row.name;
}

class UserDataFolderTest : public ::testing::TestWithParam<DataHomeCase> {};

// The XDG base directories take $XDG_DATA_HOME only when it is an absolute
// path; otherwise, as when it is unset or empty, ~/.local/share. A relative
// one would put the reminders under whatever folder the program starts in.
TEST_P(UserDataFolderTest, TakesAnAbsoluteXdgDataHomeOnly) {
    const DataHomeCase& row = GetParam();
    const ScopedVariable home("HOME", "/home/ann");
    const ScopedVariable dataHome("XDG_DATA_HOME", row.xdgDataHome);
    EXPECT_EQ(userDataFolder(), std::filesystem::path(row.folder));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserDataFolderTest,
    ::testing::Values(DataHomeCase{"Unset", nullptr, "/home/ann/.local/share"},
                      DataHomeCase{"Empty", "", "/home/ann/.local/share"},
                      DataHomeCase{"Absolute", "/srv/ann/data", "/srv/ann/data"},
                      DataHomeCase{"Relative", "data", "/home/ann/.local/share"},
                      DataHomeCase{"RelativeToHere", "./data", "/home/ann/.local/share"},
                      DataHomeCase{"TildeIsNoHome", "~/data", "/home/ann/.local/share"}),
    [](const ::testing::TestParamInfo<DataHomeCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

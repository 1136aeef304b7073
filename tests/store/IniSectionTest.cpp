#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/IniSection.h"

namespace memvane {
namespace {

TEST(IniSection, LooksUpTheFirstValueOfAKeyInAnyLetterCase) {
    const IniSection section({"Alpha=1", "beta=x=y", "ALPHA=2", "empty="});
    EXPECT_EQ(section.ValueOf("alpha"), "1");
    EXPECT_EQ(section.ValueOf("Beta"), "x=y");
    EXPECT_EQ(section.ValueOf("empty", "default"), "");
    EXPECT_EQ(section.ValueOf("missing", "default"), "default");
    EXPECT_TRUE(section.Contains("BETA"));
    EXPECT_TRUE(section.Contains("empty"));
    EXPECT_FALSE(section.Contains("missing"));
    EXPECT_FALSE(section.Contains("alph"));
}

TEST(IniSection, ListsARepeatedKeyWithItsFirstValue) {
    const IniSection section({"k=first", "other=o", "K=second"});
    EXPECT_EQ(section.Lines(), (std::vector<std::string>{"k=first", "other=o", "K=first"}));
}

TEST(IniSection, EmptySectionHasNothing) {
    const IniSection section;
    EXPECT_TRUE(section.Lines().empty());
    EXPECT_FALSE(section.Contains(""));
    EXPECT_EQ(section.ValueOf("k", "d"), "d");
}

}  // namespace
}  // namespace memvane

/*
 * Checks IniSection, which is built from the raw lines of one section and answers lookups by key
 * and by position. Keys match in any letter case and the first value of a repeated key wins, in
 * lookups and in the listed lines alike. Small sections show the single rules; a large one is
 * compared with a model built from std::map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/IniSection.h"

namespace memvane {
namespace {

// A line splits at its first "=", so "beta=x=y" has the value "x=y". The default is for absent
// keys only: "empty=" gives an empty text.
TEST(IniSection, LooksUpTheFirstValueOfAKeyInAnyLetterCase) {
    const IniSection section({"Alpha=1", "beta=x=y", "ALPHA=2", "empty="});
    EXPECT_EQ(section.valueOf("alpha"), "1");
    EXPECT_EQ(section.valueOf("Beta"), "x=y");
    EXPECT_EQ(section.valueOf("empty", "default"), "");
    EXPECT_EQ(section.valueOf("missing", "default"), "default");
    EXPECT_TRUE(section.contains("BETA"));
    EXPECT_TRUE(section.contains("empty"));
    EXPECT_FALSE(section.contains("missing"));
    EXPECT_FALSE(section.contains("alph"));
}

// The repeated line keeps its place and its own spelling "K"; just its value is replaced.
TEST(IniSection, ListsARepeatedKeyWithItsFirstValue) {
    const IniSection section({"k=first", "other=o", "K=second"});
    EXPECT_EQ(section.lines(), (std::vector<std::string>{"k=first", "other=o", "K=first"}));
}

TEST(IniSection, EmptySectionHasNothing) {
    const IniSection section;
    EXPECT_TRUE(section.lines().empty());
    EXPECT_FALSE(section.contains(""));
    EXPECT_EQ(section.valueOf("k", "d"), "d");
}

TEST(IniSection, GivesEachLineAndItsValuePart) {
    const IniSection section({"a=1", "b", "A=2", "c=x=y"});
    ASSERT_EQ(section.size(), 4u);
    EXPECT_EQ(section.lineAt(1), "b");
    EXPECT_EQ(section.valueOfLine(1), "");
    // A repeated key's line carries the first value.
    EXPECT_EQ(section.lineAt(2), "A=1");
    EXPECT_EQ(section.valueOfLine(2), "1");
    EXPECT_EQ(section.valueOfLine(3), "x=y");
    // A line without "=" still counts as a key with an empty value, which find tells apart from
    // the nullopt of an absent key.
    EXPECT_EQ(section.find("B"), std::optional<std::string_view>(""));
    EXPECT_EQ(section.find("d"), std::nullopt);
}

// Many repeated keys make the buffer grow while lines are listed again with
// values taken from the same buffer; the result must match a plain model.
TEST(IniSection, ListsManyRepeatedKeysLikeAPlainModel) {
    std::vector<std::string> lines;
    for (int i = 0; i < 2000; ++i) {
        const std::string key = (i % 3 == 0 ? "Key" : "kEY") + std::to_string(i % 37);
        lines.push_back(key + "=" + std::string(static_cast<std::size_t>(i % 50), 'v') +
                        std::to_string(i));
    }
    std::vector<std::string> expected;
    std::map<std::string, std::string> first;
    for (const std::string& line : lines) {
        const std::string key = line.substr(0, line.find('='));
        std::string lower = key;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](char c) { return static_cast<char>(std::tolower(c)); });
        // emplace leaves an existing entry alone, so place->second is the first value for new and
        // repeated keys alike.
        const auto [place, isNew] = first.emplace(lower, line.substr(line.find('=') + 1));
        expected.push_back(key + "=" + place->second);
    }
    const IniSection section(lines);
    EXPECT_EQ(section.lines(), expected);
    for (const auto& [key, value] : first) {
        EXPECT_EQ(section.valueOf(key), value) << key;
    }
}

}  // namespace
}  // namespace memvane

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "MemvaneIdentity.h"

namespace memvane {
namespace {

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Identity, TheCaptionIsTheNameAndTheVersion) {
    EXPECT_EQ(kProgramCaption, std::string(kProgramName) + " v" + std::string(kProgramVersion));
    EXPECT_EQ(kProgramVersion, MEMVANE_VERSION);
}

TEST(Identity, TheObjectPathIsTheApplicationIdWithSlashes) {
    std::string path = "/" + std::string(kApplicationId);
    for (char& c : path) {
        if (c == '.') {
            c = '/';
        }
    }
    EXPECT_EQ(kApplicationObjectPath, path);
}

// A new version needs its release in the metainfo, which software centres
// show; the newest release is listed first.
TEST(Identity, TheMetainfoListsThisVersionAsTheNewestRelease) {
    const std::filesystem::path metainfo = std::filesystem::path(MEMVANE_DATA_DIR) /
                                           (std::string(kApplicationId) + ".metainfo.xml.in");
    const std::string text = readText(metainfo);
    ASSERT_FALSE(text.empty()) << metainfo;
    const std::string tag = "<release version=\"";
    const std::size_t start = text.find(tag);
    ASSERT_NE(start, std::string::npos) << metainfo;
    const std::size_t begin = start + tag.size();
    EXPECT_EQ(text.substr(begin, text.find('"', begin) - begin), kProgramVersion);
}

// Software centres show the description to people who install the program
// for the whole system, whose reminders live in their own data folder.
TEST(Identity, TheMetainfoSaysWhereTheRemindersLive) {
    const std::string text = readText(std::filesystem::path(MEMVANE_DATA_DIR) /
                                      (std::string(kApplicationId) + ".metainfo.xml.in"));
    const std::size_t begin = text.find("<description>");
    ASSERT_NE(begin, std::string::npos) << text;
    const std::string description = text.substr(begin, text.find("</description>") - begin);
    EXPECT_NE(description.find("~/.local/share/memvane/Memvane.ini"), std::string::npos)
        << description;
}

}  // namespace
}  // namespace memvane

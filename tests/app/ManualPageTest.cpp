#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace memvane {
namespace {

// The manual page as the build wrote it from `memvane --help`.
std::string manualPage() {
    std::ifstream in(std::filesystem::path(MEMVANE_MAN_PAGE), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text of a section, from its heading to the next one.
std::string section(const std::string& page, const std::string& heading) {
    const std::size_t start = page.find(".SH " + heading + "\n");
    if (start == std::string::npos) {
        return {};
    }
    const std::size_t end = page.find("\n.SH ", start + 1);
    return page.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

TEST(ManualPage, SaysWhatEachExitStatusMeans) {
    const std::string page = manualPage();
    ASSERT_FALSE(page.empty()) << MEMVANE_MAN_PAGE;
    const std::string status = section(page, "EXIT STATUS");
    ASSERT_FALSE(status.empty()) << page;
    for (const char* entry : {".TP\n.B 0\n", ".TP\n.B 1\n", ".TP\n.B 2\n"}) {
        EXPECT_NE(status.find(entry), std::string::npos) << entry << " in:\n" << status;
    }
    // Bad input, the program's own failures and a lost output are told apart.
    EXPECT_NE(status.find("Bad input"), std::string::npos) << status;
    EXPECT_NE(status.find("standard output"), std::string::npos) << status;
    // Every section still has its place.
    for (const char* heading : {"SYNOPSIS", "DESCRIPTION", "OPTIONS", "FILES"}) {
        EXPECT_FALSE(section(page, heading).empty()) << heading << " in:\n" << page;
    }
}

// Where a repeating reminder's rule lives, beside the file it lives in.
TEST(ManualPage, SaysWhereTheRulesOfRepeatingRemindersAre) {
    const std::string files = section(manualPage(), "FILES");
    EXPECT_NE(files.find("[Repeat]"), std::string::npos) << files;
    EXPECT_NE(section(manualPage(), "OPTIONS").find("every <rule>"), std::string::npos);
}

// --list's escapes, as roff writes a backslash (\e).
TEST(ManualPage, NamesTheEscapesOfTheList) {
    const std::string options = section(manualPage(), "OPTIONS");
    for (const char* escape : {"\\e\\e", "\\en", "\\et", "\\exHH"}) {
        EXPECT_NE(options.find(escape), std::string::npos) << escape << " in:\n" << options;
    }
}

// The examples of --help, each command as it is typed (in bold, its quotes
// kept) and what it does; the files section ends before them.
TEST(ManualPage, ShowsTheExamplesOfTheHelp) {
    const std::string page = manualPage();
    const std::string examples = section(page, "EXAMPLES");
    for (const char* example : {".TP\n\\fBmemvane \\-\\-add \"Tea is ready\" \\-\\-in 10m\\fR\n",
                                "prints its key, such as 20270105143000",
                                ".TP\n\\fBmemvane \\-\\-delete 20270105143000\\fR\n"}) {
        EXPECT_NE(examples.find(example), std::string::npos) << example << " in:\n" << examples;
    }
    EXPECT_EQ(section(page, "FILES").find("Examples"), std::string::npos) << page;
}

}  // namespace

// Where the switch of the reminder sound lives: the user's configuration,
// not the reminder file.
TEST(ManualPage, SaysWhereTheSoundIsTurnedOff) {
    const std::string files = section(manualPage(), "FILES");
    EXPECT_NE(files.find("[Sound]"), std::string::npos) << files;
    EXPECT_NE(files.find("~/.config/memvane/memvane.conf"), std::string::npos) << files;
}

}  // namespace memvane

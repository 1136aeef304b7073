// The real program's language follows the environment: LANGUAGE, then
// LC_ALL, LC_MESSAGES and LANG, as gettext programs read them. Told by what
// `memvane --help` prints in an environment of only those variables.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace memvane {
namespace {

// What `memvane --help` prints with only `environment` set.
std::string helpIn(const std::string& environment) {
    const std::string command =
        "/usr/bin/env -i " + environment + " " MEMVANE_PROGRAM " --help --file /nonexistent/x.ini";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    ::pclose(pipe);
    return output;
}

struct EnvironmentCase {
    const char* name;
    const char* environment;
    bool german;
};

class LanguageTest : public ::testing::TestWithParam<EnvironmentCase> {};

TEST_P(LanguageTest, HelpIsInTheLanguageOfTheEnvironment) {
    const EnvironmentCase& c = GetParam();
    const std::string help = helpIn(c.environment);
    ASSERT_FALSE(help.empty()) << c.environment;
    if (c.german) {
        EXPECT_EQ(help.rfind("Aufruf: ", 0), 0U) << help;
        EXPECT_NE(help.find("Zeigt diese Hilfe an."), std::string::npos) << help;
        EXPECT_NE(help.find("Rückgabewert:"), std::string::npos) << help;
    } else {
        // Byte for byte the text of the C locale: English is the source.
        EXPECT_EQ(help, helpIn("LANG=C"));
        EXPECT_EQ(help.rfind("Usage: ", 0), 0U) << help;
        EXPECT_NE(help.find("Displays this help."), std::string::npos) << help;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageTest,
    ::testing::Values(
        EnvironmentCase{"Lang", "LANG=de_DE.UTF-8", true},
        EnvironmentCase{"LangWithoutCodeset", "LANG=de_DE", true},
        EnvironmentCase{"LcAllBeforeLang", "LC_ALL=de_AT.UTF-8 LANG=en_US.UTF-8", true},
        EnvironmentCase{"LcMessagesBeforeLang", "LC_MESSAGES=de_CH.UTF-8 LANG=en_US.UTF-8", true},
        EnvironmentCase{"LcAllBeforeLcMessages", "LC_ALL=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8",
                        false},
        EnvironmentCase{"LanguageListGermanFirst", "LANGUAGE=de:en LANG=en_US.UTF-8", true},
        EnvironmentCase{"LanguageListEnglishFirst", "LANGUAGE=en:de LANG=de_DE.UTF-8", false},
        EnvironmentCase{"LanguageListPassesByAnUntranslatedOne", "LANGUAGE=fr:de LANG=fr_FR.UTF-8",
                        true},
        EnvironmentCase{"LanguageIgnoredInTheCLocale", "LANGUAGE=de LANG=C", false},
        EnvironmentCase{"LanguageIgnoredInThePosixLocale", "LANGUAGE=de LC_ALL=POSIX", false},
        EnvironmentCase{"CUtf8", "LANG=C.UTF-8", false},
        EnvironmentCase{"English", "LANG=en_GB.UTF-8", false},
        EnvironmentCase{"WithoutATranslation", "LANG=fr_FR.UTF-8", false},
        EnvironmentCase{"NothingSet", "", false}),
    [](const ::testing::TestParamInfo<EnvironmentCase>& tested) {
        return std::string(tested.param.name);
    });

// A usage error is told in the language too, Qt's own words included.
TEST(LanguageTest, UsageErrorsAreInTheLanguage) {
    const std::string command =
        "/usr/bin/env -i LANG=de_DE.UTF-8 " MEMVANE_PROGRAM " --add x --at 2025-01-01 --in 1h 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 2);
    EXPECT_EQ(output.rfind("--at und --in schließen einander aus.\n\nAufruf: ", 0), 0U) << output;
}

}  // namespace
}  // namespace memvane

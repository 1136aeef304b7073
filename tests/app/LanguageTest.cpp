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
    // env -i starts the program with an empty environment plus the given assignments. They stand
    // unquoted so that the shell splits "LC_ALL=... LANG=..." into two; an empty string adds none.
    // The fixed --file keeps the path in the help the same for every environment, which the byte
    // comparison below needs.
    const std::string command =
        "/usr/bin/env -i " + environment + " " MEMVANE_PROGRAM " --help --file /nonexistent/x.ini";
    // The pipe carries standard output alone. If it cannot be opened the result is empty, which
    // the callers' assertions catch.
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

// Pairs shell assignments with the language expected: German if german is true, otherwise the
// English source text.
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
        // rfind with position 0 can match only at the very start, so this asks whether the help
        // begins with the word.
        EXPECT_EQ(help.rfind("Aufruf: ", 0), 0U) << help;
        EXPECT_NE(help.find("Zeigt diese Hilfe an."), std::string::npos) << help;
        EXPECT_NE(help.find("Rückgabewert:"), std::string::npos) << help;
    } else {
        // Byte for byte the text of the C locale: English is the source.
        EXPECT_EQ(help, helpIn("LANG=C"));
        // Equality alone would also hold if both runs printed the same wrong text, so fixed
        // English pieces are checked too.
        EXPECT_EQ(help.rfind("Usage: ", 0), 0U) << help;
        EXPECT_NE(help.find("Displays this help."), std::string::npos) << help;
    }
}

// The rows fix the order of precedence. LANGUAGE=fr:de gives German because French has no
// translation and is passed over, whereas en:de stops at English, which counts as available. In
// the C and POSIX locales LANGUAGE has no effect.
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
    // Errors go to standard error, hence 2>&1. The value of --at lacks a time, yet the clash with
    // --in is what gets reported.
    const std::string command =
        "/usr/bin/env -i LANG=de_DE.UTF-8 " MEMVANE_PROGRAM " --add x --at 2025-01-01 --in 1h 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    // pclose waits for the program and returns a wait status, from which WEXITSTATUS takes the
    // exit code.
    EXPECT_EQ(WEXITSTATUS(::pclose(pipe)), 2);
    EXPECT_EQ(output.rfind("--at und --in schließen einander aus.\n", 0), 0U) << output;
}

// What the program prints with only LANG=de_DE.UTF-8 set: its standard
// output and standard error together, and its exit status.
std::string germanOutputOf(const std::string& arguments, int& exitStatus) {
    // The fixed time zone makes the Skipped case below hold on any machine: in Berlin the clocks
    // go from 02:00 to 03:00 on 2025-03-30, so 02:30 does not exist that day.
    const std::string command = "/usr/bin/env -i LANG=de_DE.UTF-8 TZ=Europe/Berlin " MEMVANE_PROGRAM
                                " " +
                                arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        // An exit code lies between 0 and 255, so -1 cannot be taken for one.
        exitStatus = -1;
        return {};
    }
    std::string output;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
        output.append(buffer, got);
    }
    exitStatus = WEXITSTATUS(::pclose(pipe));
    return output;
}

// The arguments are shell text: single quotes keep a date and its time, or a lone blank, together
// as one argument.
struct GermanErrorCase {
    const char* name;
    const char* arguments;
    const char* says;
};

class GermanInputErrorTest : public ::testing::TestWithParam<GermanErrorCase> {};

// A date, a time or a duration that cannot be taken is told in German too.
TEST_P(GermanInputErrorTest, SaysWhatIsWrongInGerman) {
    int status = 0;
    const std::string output =
        germanOutputOf(std::string("--file /nonexistent/x.ini ") + GetParam().arguments, status);
    EXPECT_EQ(status, 2) << output;
    EXPECT_NE(output.find(GetParam().says), std::string::npos) << output;
}

// 40000 days are over the limit because 100 years make about 36525. An impossible day is quoted
// without its time, an impossible time with its date.
INSTANTIATE_TEST_SUITE_P(
    Cases, GermanInputErrorTest,
    ::testing::Values(
        GermanErrorCase{"NotADate", "--add x --at '2025-02-30 10:00'",
                        "'2025-02-30' ist kein Datum"},
        GermanErrorCase{"NotATimeOfDay", "--add x --at '2025-06-01 25:00'",
                        "'2025-06-01 25:00' ist keine Uhrzeit"},
        GermanErrorCase{"Skipped", "--add x --at '2025-03-30 02:30'",
                        "'2025-03-30 02:30' gibt es in der lokalen Zeitzone nicht"},
        GermanErrorCase{"NotADateTime", "--add x --at morgen",
                        "'morgen' ist kein Datum mit Uhrzeit"},
        GermanErrorCase{"NotADuration", "--add x --in bald", "'bald' ist keine Dauer"},
        GermanErrorCase{"OverHundredYears", "--add x --in 40000d",
                        "'40000d' ist mehr als 100 Jahre"},
        GermanErrorCase{"NotAReminderDate", "--delete gestern",
                        "'gestern' ist kein Datum mit Uhrzeit"},
        GermanErrorCase{"BlankText", "--add ' ' --in 10m", "--add braucht einen Text"}),
    [](const ::testing::TestParamInfo<GermanErrorCase>& tested) {
        return std::string(tested.param.name);
    });

// The number of characters of a UTF-8 line.
std::size_t charactersOf(const std::string& line) {
    std::size_t count = 0;
    for (const char byte : line) {
        // Bytes of the form 10xxxxxx continue a character and are not counted. "ü" is 0xC3 0xBC:
        // the first byte masks to 0xC0 and counts, the second to 0x80 and does not, so it adds
        // one.
        count += (static_cast<unsigned char>(byte) & 0xc0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The German help names the values in German and, although longer than
// the English, fits a terminal of 80 columns.
TEST(LanguageTest, GermanHelpNamesItsValuesInGermanAndFitsEightyColumns) {
    const std::string help = helpIn("LANG=de_DE.UTF-8");
    // Stops here if the help is not German, as the checks below would then fail for that one
    // reason.
    ASSERT_EQ(help.rfind("Aufruf: ", 0), 0U) << help;
    for (const char* option : {"--file <Pfad>", "--add <Text>", "--at <Zeit>", "--in <Dauer>",
                               "--every <Regel>", "--move <Datum>", "--delete <Datum>"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option << " in:\n" << help;
    }
    // The English names must be gone, so a value left untranslated is found even where its German
    // name appears elsewhere.
    for (const char* english : {"<path>", "<text>", "<time>", "<duration>", "<rule>", "<date>"}) {
        EXPECT_EQ(help.find(english), std::string::npos) << english << " in:\n" << help;
    }
    EXPECT_NE(help.find("Beispiele:"), std::string::npos) << help;
    std::size_t start = 0;
    for (std::size_t end; (end = help.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = help.substr(start, end - start);
        // Measured in characters, not bytes, because umlauts take two bytes but one column.
        EXPECT_LE(charactersOf(line), 80U) << line;
    }
}

}  // namespace
}  // namespace memvane

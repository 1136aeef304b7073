#include <gtest/gtest.h>

#include <string>

#include "platform/ErrorBox.h"

namespace memvane {
namespace {

struct TextCase {
    const char* name;
    std::string message;
    std::string shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxTextTest, AppendsAPeriodOnlyAfterCodesAbove46) {
    EXPECT_EQ(ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorBoxTextTest,
    ::testing::Values(
        TextCase{"Empty", "", ""},
        TextCase{"Letter", "Unable to write to /x/Memvane.ini",
                 "Unable to write to /x/Memvane.ini."},
        TextCase{"Period", "Done.", "Done."}, TextCase{"Hyphen45", "a-", "a-"},
        TextCase{"Exclamation33", "Stop!", "Stop!"}, TextCase{"Quote39", "'ab'", "'ab'"},
        TextCase{"Space32", "trailing ", "trailing "}, TextCase{"LineBreak10", "line\n", "line\n"},
        TextCase{"Slash47", "a/", "a/."}, TextCase{"Digit48", "0", "0."},
        TextCase{"DoubleQuoteTail", "''2024/13/1 12:0:0.0'' is not a valid date and time",
                 "''2024/13/1 12:0:0.0'' is not a valid date and time."},
        TextCase{"ByteAbove127", "caf\xC3\xA9", "caf\xC3\xA9."}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

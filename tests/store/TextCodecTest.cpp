#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <string>

#include "store/TextCodec.h"

namespace memvane {
namespace {

struct TextCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

class AnsiToUtf8Case : public ::testing::TestWithParam<TextCase> {};

TEST_P(AnsiToUtf8Case, Converts) {
    EXPECT_EQ(AnsiToUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnsiToUtf8Case,
    ::testing::Values(
        TextCase{"Empty", "", ""}, TextCase{"Ascii", "Dentist at 10", "Dentist at 10"},
        TextCase{"Utf8Kept", "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x94",
                 "Caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x94\x94"},
        TextCase{"Windows1252Accent", "Caf\xE9", "Caf\xC3\xA9"},
        TextCase{"EuroSign", "\x80", "\xE2\x82\xAC"},
        TextCase{"UndefinedBytesAsC1", "\x81\x8D\x8F\x90\x9D",
                 "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"},
        // One byte that is no UTF-8 makes the whole text Windows-1252.
        TextCase{"MixedReadAsWindows1252", "\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
        TextCase{"OverlongSlash", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        TextCase{"Surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        TextCase{"BeyondUnicode", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
        TextCase{"CutSequence", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"}),
    [](const auto& named) { return std::string(named.param.name); });

struct PrefixCase {
    const char* name;
    std::string bytes;
    std::size_t maxBytes;
    std::string utf8;
};

class AnsiToUtf8PrefixCase : public ::testing::TestWithParam<PrefixCase> {};

// The start of the whole text's reading, cut at a character boundary.
TEST_P(AnsiToUtf8PrefixCase, IsTheStartOfTheWholeReading) {
    const PrefixCase& row = GetParam();
    const std::string prefix = AnsiToUtf8Prefix(row.bytes, row.maxBytes);
    EXPECT_EQ(prefix, row.utf8);
    EXPECT_EQ(AnsiToUtf8(row.bytes).substr(0, prefix.size()), prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnsiToUtf8PrefixCase,
    ::testing::Values(PrefixCase{"ShortTextWhole", "Caf\xE9", 8, "Caf\xC3\xA9"},
                      PrefixCase{"ExactLengthWhole", "abcd", 4, "abcd"},
                      PrefixCase{"AsciiCut", "abcdef", 4, "abcd"},
                      // A character is never cut: the euro sign would need bytes 3 to 5.
                      PrefixCase{"Utf8CutBeforeACharacter",
                                 "ab\xE2\x82\xAC"
                                 "cd",
                                 4, "ab"},
                      PrefixCase{"Utf8CutAfterACharacter",
                                 "ab\xE2\x82\xAC"
                                 "cd",
                                 5, "ab\xE2\x82\xAC"},
                      PrefixCase{"FourByteCharacterKept",
                                 "\xF0\x9F\x94\x94"
                                 "\xF0\x9F\x94\x94",
                                 7, "\xF0\x9F\x94\x94"},
                      // Valid UTF-8 in the start, but a later byte makes the whole text
                      // Windows-1252, and so the start too.
                      PrefixCase{"LaterByteMakesItWindows1252", "\xC3\xA9xyz\xE9", 2,
                                 "\xC3\x83\xC2\xA9"}),
    [](const auto& named) { return std::string(named.param.name); });

// ICU's own Windows-1252 table checks ours for every defined high byte.
TEST(AnsiToUtf8, MatchesTheWindows1252TableOfIcu) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    constexpr std::array<int, 5> kUndefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (std::find(kUndefined.begin(), kUndefined.end(), byte) != kUndefined.end()) {
            continue;
        }
        const char in = static_cast<char>(byte);
        std::array<UChar, 4> utf16{};
        status = U_ZERO_ERROR;
        const int32_t units = ucnv_toUChars(converter, utf16.data(), 4, &in, 1, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << byte;
        std::array<char, 8> utf8{};
        int32_t length = 0;
        u_strToUTF8(utf8.data(), 8, &length, utf16.data(), units, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << byte;
        EXPECT_EQ(AnsiToUtf8(std::string(1, in)),
                  std::string(utf8.data(), static_cast<std::size_t>(length)))
            << "byte " << byte;
    }
    ucnv_close(converter);
}

}  // namespace
}  // namespace memvane

/*
 * Checks the conversions from stored bytes to UTF-8 and back, the reading of only a start of the
 * bytes, and the change between UTF-8 and UTF-16 files. Bytes that are valid UTF-8 as a whole are
 * read as such, and otherwise the whole text is read as Windows-1252. Storing therefore may use
 * Windows-1252 only where the reader gets the same text back. Tables give exact bytes for chosen
 * cases, and two loops go through the Windows-1252 range, one against ICU and one by round trip.
 */
#include <gtest/gtest.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <array>
#include <string>

#include "store/TextCodec.h"

namespace memvane {
namespace {

// Serves both directions: the reading tests feed bytes and expect utf8, the storing tests feed
// utf8 and expect bytes.
struct TextCase {
    // Becomes part of the test's name, so it must be unique within its table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string bytes;
    std::string utf8;
};

class StoredTextToUtf8Case : public ::testing::TestWithParam<TextCase> {};

TEST_P(StoredTextToUtf8Case, Converts) {
    EXPECT_EQ(storedTextToUtf8(GetParam().bytes), GetParam().utf8);
}

// Malformed UTF-8 is read byte by byte as Windows-1252. UTF-8 does not allow the surrogate ED A0
// 80, so it gives í (C3 AD), a no-break space (C2 A0) and € (E2 82 AC).
INSTANTIATE_TEST_SUITE_P(
    Table, StoredTextToUtf8Case,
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
    // Counts stored bytes, not bytes of the result, which can be longer: in the last row the two
    // bytes C3 A9 become four.
    std::size_t maxBytes;
    std::string utf8;
};

class StoredTextPrefixCase : public ::testing::TestWithParam<PrefixCase> {};

// The start of the whole text's reading, cut at a character boundary.
TEST_P(StoredTextPrefixCase, IsTheStartOfTheWholeReading) {
    const PrefixCase& row = GetParam();
    const std::string prefix = storedTextPrefixToUtf8(row.bytes, row.maxBytes);
    EXPECT_EQ(prefix, row.utf8);
    // Holds the prefix against the full reading as well as the row, so a start read in another
    // encoding than the whole text fails here.
    EXPECT_EQ(storedTextToUtf8(row.bytes).substr(0, prefix.size()), prefix);
}

// Some literals are split because a hex digit after an escape would join it: \xAC followed by c is
// one longer escape. In FourByteCharacterKept the limit of 7 covers one character and three bytes
// of the next, so 4 bytes are kept.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredTextPrefixCase,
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
TEST(storedTextToUtf8, MatchesTheWindows1252TableOfIcu) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* converter = ucnv_open("windows-1252", &status);
    ASSERT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // Windows-1252 assigns no character to these five; the row UndefinedBytesAsC1 covers how they
    // are read.
    constexpr std::array<int, 5> kUndefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // An int can pass 0xFF and end the loop, which an unsigned char could not.
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
        if (std::find(kUndefined.begin(), kUndefined.end(), byte) != kUndefined.end()) {
            continue;
        }
        const char in = static_cast<char>(byte);
        std::array<UChar, 4> utf16{};
        // ICU calls return at once when handed a failed status, so each round starts from a fresh
        // one.
        status = U_ZERO_ERROR;
        // The length 1 is passed because the single char has no terminator. ICU converts to
        // UTF-16, which the next call turns into the UTF-8 to compare.
        const int32_t units = ucnv_toUChars(converter, utf16.data(), 4, &in, 1, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << byte;
        std::array<char, 8> utf8{};
        int32_t length = 0;
        u_strToUTF8(utf8.data(), 8, &length, utf16.data(), units, &status);
        ASSERT_TRUE(U_SUCCESS(status)) << byte;
        EXPECT_EQ(storedTextToUtf8(std::string(1, in)),
                  std::string(utf8.data(), static_cast<std::size_t>(length)))
            << "byte " << byte;
    }
    ucnv_close(converter);
}

class Utf8ToStoredTextCase : public ::testing::TestWithParam<TextCase> {};

// `bytes` is what is stored for the text `utf8`.
TEST_P(Utf8ToStoredTextCase, StoresWindows1252WhereItReadsBackAsTyped) {
    EXPECT_EQ(utf8ToStoredText(GetParam().utf8), GetParam().bytes);
    // The exact bytes alone would not show that the reader picks the same encoding as the writer
    // did.
    EXPECT_EQ(storedTextToUtf8(utf8ToStoredText(GetParam().utf8)), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ToStoredTextCase,
    ::testing::Values(TextCase{"Empty", "", ""},
                      TextCase{"Ascii", "Dentist at 10", "Dentist at 10"},
                      TextCase{"Accent", "Caf\xE9", "Caf\xC3\xA9"},
                      TextCase{"HighBytes", "\x80\x8C\x99\xA0\xFF",
                               "\xE2\x82\xAC\xC5\x92\xE2\x84\xA2\xC2\xA0\xC3\xBF"},
                      // Windows-1252 C3 A9 is valid UTF-8 for "é": the typed "Ã©" stays UTF-8.
                      TextCase{"Windows1252ThatIsUtf8", "\xC3\x83\xC2\xA9", "\xC3\x83\xC2\xA9"},
                      TextCase{"AloneIsNoUtf8", "\xC3", "\xC3\x83"},
                      TextCase{"OutsideWindows1252", "\xC3\xA9 \xCE\xA9", "\xC3\xA9 \xCE\xA9"},
                      TextCase{"BeyondTheBasicPlane", "\xF0\x9F\x94\x94", "\xF0\x9F\x94\x94"},
                      // Windows-1252 leaves 81 undefined; ICU, like Windows, gives it U+0081.
                      TextCase{"C1Control", "\x81", "\xC2\x81"}),
    [](const auto& named) { return std::string(named.param.name); });

// Every character of Windows-1252, alone and beside any other, reads back as
// typed.
TEST(utf8ToStoredText, EveryWindows1252TextReadsBackAsTyped) {
    // Two characters are enough to form a valid UTF-8 sequence by accident, as C3 A9 does, and
    // such pairs must not be stored as Windows-1252. The second byte starts at 0x80 because an
    // ASCII byte never continues a sequence.
    for (int a = 0x20; a <= 0xFF; ++a) {
        const std::string first = storedTextToUtf8(std::string(1, static_cast<char>(a)));
        ASSERT_EQ(storedTextToUtf8(utf8ToStoredText(first)), first) << a;
        for (int b = 0x80; b <= 0xFF; ++b) {
            // Each byte is read on its own and the results are joined. Read together, C3 A9 would
            // give é instead of the wanted Ã©.
            const std::string pair = first + storedTextToUtf8(std::string(1, static_cast<char>(b)));
            ASSERT_EQ(storedTextToUtf8(utf8ToStoredText(pair)), pair) << a << " " << b;
        }
    }
}

// The utf16 field is a whole file with its byte order mark, and utf8 keeps that mark as EF BB BF.
struct Utf16Case {
    const char* name;
    std::string utf16;
    FileTextEncoding encoding;
    std::string utf8;  // empty: no well-formed UTF-16
};

class Utf16Conversion : public ::testing::TestWithParam<Utf16Case> {};

TEST_P(Utf16Conversion, ConvertsBothWaysOrRefuses) {
    const Utf16Case& c = GetParam();
    // The mark alone decides, so the ill-formed rows are recognised as UTF-16 too and refused only
    // by the conversion.
    EXPECT_EQ(encodingOfFileBytes(c.utf16), c.encoding);
    const std::optional<std::string> utf8 = utf16ToUtf8(c.utf16, c.encoding);
    if (c.utf8.empty()) {
        EXPECT_FALSE(utf8.has_value());
        return;
    }
    ASSERT_TRUE(utf8.has_value());
    EXPECT_EQ(*utf8, c.utf8);
    // The way back must restore every byte, the mark in its own byte order included.
    EXPECT_EQ(utf8ToUtf16(*utf8, c.encoding), c.utf16);
}

// The lengths are explicit because the text holds zero bytes, at which a plain literal would end.
// In SurrogatePair the little-endian units D83D and DD14 make U+1F514, which is F0 9F 94 94 in
// UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf16Conversion,
    ::testing::Values(Utf16Case{"LittleEndian", std::string("\xFF\xFE[\0\xE9\0=\0", 8),
                                FileTextEncoding::Utf16Le, "\xEF\xBB\xBF[\xC3\xA9="},
                      Utf16Case{"BigEndian", std::string("\xFE\xFF\0[\0\xE9\0=", 8),
                                FileTextEncoding::Utf16Be, "\xEF\xBB\xBF[\xC3\xA9="},
                      Utf16Case{"SurrogatePair", std::string("\xFF\xFE\x3D\xD8\x14\xDD", 6),
                                FileTextEncoding::Utf16Le, "\xEF\xBB\xBF\xF0\x9F\x94\x94"},
                      Utf16Case{"OddByte",
                                std::string("\xFF\xFE"
                                            "a\0b",
                                            5),
                                FileTextEncoding::Utf16Le, ""},
                      Utf16Case{"LoneSurrogate",
                                std::string("\xFF\xFE\x3D\xD8"
                                            "a\0",
                                            6),
                                FileTextEncoding::Utf16Le, ""}),
    [](const auto& named) { return std::string(named.param.name); });

// A UTF-8 mark still counts as plain bytes, and a lone FF is only half a UTF-16 mark. The last
// check shows that invalid UTF-8 is refused, not converted in part.
TEST(EncodingOfFileBytes, OnlyAUtf16MarkMakesUtf16) {
    EXPECT_EQ(encodingOfFileBytes("[Reminders]"), FileTextEncoding::Bytes);
    EXPECT_EQ(encodingOfFileBytes("\xEF\xBB\xBF[Reminders]"), FileTextEncoding::Bytes);
    EXPECT_EQ(encodingOfFileBytes("\xFF"), FileTextEncoding::Bytes);
    EXPECT_EQ(utf8ToUtf16("\xE9", FileTextEncoding::Utf16Le), std::nullopt);
}

}  // namespace
}  // namespace memvane

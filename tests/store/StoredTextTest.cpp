/*
 * Checks a reminder's text on its way into the file and back. Storing trims the ends, turns each
 * line break into CR LF, picks Windows-1252 or UTF-8 for the bytes and, in these rows, writes
 * those outside printable ASCII as decimal references. Reading turns references back into bytes
 * and only then judges the encoding, so a reference stands for one byte, not for one character.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "store/EConvertError.h"
#include "store/StoredText.h"

namespace memvane {
namespace {

struct TextRow {
    const char* name;
    const char* memo;  // UTF-8
    const char* stored;
};

class StoredTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(StoredTextTest, TypedTextBecomesTrimmedEncodedBytesWithCrLf) {
    EXPECT_EQ(storedTextOfTyped(GetParam().memo), GetParam().stored);
}

// One encoding holds for the whole text: Ω has no Windows-1252 byte, so the é beside it is stored
// as the UTF-8 bytes 195 and 169 instead of 233.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTest,
    ::testing::Values(
        TextRow{"Plain", "Call Bob", "Call Bob"},
        TextRow{"InnerLineBreaksAsCrLf", "a\nb\r\nc", "a&#13;&#10;b&#13;&#10;c"},
        TextRow{"ParagraphAndLineSeparators", "a\u2029b\u2028c", "a&#13;&#10;b&#13;&#10;c"},
        TextRow{"TrimsBytesUpTo32", "\x01\t \n x \x1f\n", "x"},
        TextRow{"KeepsByte127AndNbsp",
                "\x7f"
                "a\u00a0",
                "&#127;a&#160;"},
        // As the Windows version writes them (code page 1252).
        TextRow{"Windows1252Bytes", "\u00e9\u20ac", "&#233;&#128;"},
        TextRow{"CafeAsInAFileFromWindows", "Caf\u00e9", "Caf&#233;"},
        // Its Windows-1252 bytes C3 A9 would read back as "é".
        TextRow{"Windows1252BytesThatReadAsUtf8StayUtf8", "\u00c3\u00a9",
                "&#195;&#131;&#194;&#169;"},
        TextRow{"OutsideWindows1252AsUtf8", "\u00e9 \u03a9", "&#195;&#169; &#206;&#169;"},
        TextRow{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<TextRow>& row) { return std::string(row.param.name); });

TEST(TypedTextTest, StoredTextComesBackWithEveryLineBreakKind) {
    // CR LF counts as one break, while a CR or LF alone is a break of its own.
    EXPECT_EQ(typedTextOfStored("a&#13;&#10;b&#13;c&#10;d"), "a\nb\nc\nd");
}

TEST(TypedTextTest, Utf8ComesBackAsIsAndOtherBytesAsWindows1252) {
    EXPECT_EQ(typedTextOfStored("&#195;&#169;"), "\u00e9");
    // The bytes E9 74 E9 are not valid UTF-8, so 128 and 147 are read as € and “ too.
    EXPECT_EQ(typedTextOfStored("&#233;t&#233; &#128;&#147;"), "\u00e9t\u00e9 \u20ac\u201c");
}

TEST(TypedTextTest, RoundTripOfWhatWasTyped) {
    // No text here begins or ends with a space or control character, since storing would trim it
    // and the comparison would fail.
    for (const char* typed : {"Zo\u00eb & Co = 100%\n\tsecond line {x}", "\u00c3\u00a9", "\u00c3",
                              "\u00e2\u0080\u009c quoted \u201c", "\u20ac 5 \u2264 \u20ac 6",
                              "\U0001F514 bell", "na\u00efve \u0152uvre"}) {
        EXPECT_EQ(typedTextOfStored(storedTextOfTyped(typed)), typed) << typed;
    }
}

// The file the Windows version wrote shows here as it shows there, and a
// text typed here is stored with the very bytes it stored.
TEST(TypedTextTest, SharesTextWithTheWindowsVersion) {
    const std::string file = testing::readFileBytes(MEMVANE_TEST_DATA_DIR "/windows-written.ini");
    // Ties the literals below to the real file, whose value mixes a reference with raw E9 bytes.
    EXPECT_NE(file.find("20240307120000=Caf&#233; \xE9t\xE9\r\n"), std::string::npos);
    EXPECT_EQ(typedTextOfStored("Caf&#233; \xE9t\xE9"), "Caf\u00e9 \u00e9t\u00e9");
    EXPECT_EQ(storedTextOfTyped("Caf\u00e9"), "Caf&#233;");
}

TEST(TypedTextTest, BrokenReferenceRaisesAConversionError) {
    // Letters are not decimal digits, so the reference yields no byte and the text is refused
    // instead of passed through.
    EXPECT_THROW(typedTextOfStored("x&#ab;"), EConvertError);
}

}  // namespace
}  // namespace memvane

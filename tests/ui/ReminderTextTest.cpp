#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "store/Errors.h"
#include "ui/ReminderText.h"

namespace memvane {
namespace {

struct TextRow {
    const char* name;
    const char* memo;  // UTF-8
    const char* stored;
};

class StoredTextTest : public ::testing::TestWithParam<TextRow> {};

TEST_P(StoredTextTest, MemoTextBecomesTrimmedEncodedUtf8WithCrLf) {
    EXPECT_EQ(StoredTextOfMemo(QString::fromUtf8(GetParam().memo)), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, StoredTextTest,
    ::testing::Values(TextRow{"Plain", "Call Bob", "Call Bob"},
                      TextRow{"InnerLineBreaksAsCrLf", "a\nb\r\nc", "a&#13;&#10;b&#13;&#10;c"},
                      TextRow{"ParagraphAndLineSeparators", "a\u2029b\u2028c",
                              "a&#13;&#10;b&#13;&#10;c"},
                      TextRow{"TrimsBytesUpTo32", "\x01\t \n x \x1f\n", "x"},
                      TextRow{"KeepsByte127AndNbsp",
                              "\x7f"
                              "a\u00a0",
                              "&#127;a&#194;&#160;"},
                      TextRow{"Utf8Bytes", "\u00e9\u20ac", "&#195;&#169;&#226;&#130;&#172;"},
                      TextRow{"Empty", "", ""}),
    [](const ::testing::TestParamInfo<TextRow>& row) { return std::string(row.param.name); });

TEST(MemoTextTest, StoredTextComesBackWithEveryLineBreakKind) {
    EXPECT_EQ(MemoTextOfStored("a&#13;&#10;b&#13;c&#10;d"), "a\nb\nc\nd");
}

TEST(MemoTextTest, Utf8ComesBackAsIsAndOtherBytesAsWindows1252) {
    EXPECT_EQ(MemoTextOfStored("&#195;&#169;"), QString::fromUtf8("\u00e9"));
    EXPECT_EQ(MemoTextOfStored("&#233;t&#233; &#128;&#147;"),
              QString::fromUtf8("\u00e9t\u00e9 \u20ac\u201c"));
}

TEST(MemoTextTest, RoundTripOfWhatTheMemoHolds) {
    const QString text = QString::fromUtf8("Zo\u00eb & Co = 100%\n\tsecond line {x}");
    EXPECT_EQ(MemoTextOfStored(StoredTextOfMemo(text)), text);
}

TEST(MemoTextTest, BrokenReferenceRaisesAConversionError) {
    EXPECT_THROW(MemoTextOfStored("x&#ab;"), EConvertError);
}

}  // namespace
}  // namespace memvane

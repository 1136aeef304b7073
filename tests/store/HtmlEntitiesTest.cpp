/*
 * Pins down the text encoding of reminder values: bytes outside a plain range become decimal
 * references such as "&#13;", and decoding turns them back. Worked examples run in both
 * directions, then exhaustive loops cover single bytes and byte pairs against a small model of the
 * plain range. Two further tables feed the decoder input that the encoder would not write: one
 * lists text that still decodes or stays as it is, the other text that raises EConvertError.
 */
#include <gtest/gtest.h>

#include <string>

#include "store/EConvertError.h"
#include "store/HtmlEntities.h"

namespace memvane {
namespace {

using namespace std::string_literals;

struct CodecCase {
    const char* name;
    // A std::string rather than a char pointer, because one row holds a zero byte, at which a C
    // string would end.
    std::string text;
    std::string encoded;
};

class EntityWorkedExample : public ::testing::TestWithParam<CodecCase> {};

TEST_P(EntityWorkedExample, EncodesAndDecodes) {
    const CodecCase& row = GetParam();
    EXPECT_EQ(HTMLentitiesEncode(row.text), row.encoded);
    EXPECT_EQ(HTMLentitiesDecode(row.encoded), row.text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, EntityWorkedExample,
    ::testing::Values(CodecCase{"TwoLines", "Call Ann\r\nRoom 4 & 5",
                                "Call Ann&#13;&#10;Room 4 &#38; 5"},
                      CodecCase{"EqualsAndBraces", "x=1; y={2}", "x&#61;1; y&#61;&#123;2&#125;"},
                      CodecCase{"Windows1252Accent", "Caf\xE9", "Caf&#233;"},
                      CodecCase{"TabThenSemicolon", "\tx;", "&#9;x;"},
                      CodecCase{"LineFeedThenSemicolon", "\n;", "&#10;;"},
                      CodecCase{"Empty", "", ""},
                      CodecCase{"PlainOnly", "Dentist at 10", "Dentist at 10"},
                      CodecCase{"PlainEdges", " %'<>z", " %'<>z"},
                      CodecCase{"AboveZ", "{|}~\x7F", "&#123;&#124;&#125;&#126;&#127;"},
                      CodecCase{"ZeroAndHighest", "\0\xFF"s, "&#0;&#255;"}),
    [](const auto& named) { return std::string(named.param.name); });

// The model for bytes that the encoder copies unchanged: blank (32) to "z" (122), without "&",
// which starts a reference, and "=", which separates key and value in an INI line. "{" is 123 and
// so already encoded.
bool isPlain(int c) {
    return c >= 32 && c <= 122 && c != '&' && c != '=';
}

// Pairs matter because the second byte may look like part of the reference before it: a line feed
// and ";" encode to "&#10;;", which must not lose its last semicolon.
TEST(EntityRoundTrip, EveryByteAloneAndFollowedByEveryByte) {
    for (int a = 0; a < 256; ++a) {
        const std::string alone(1, static_cast<char>(a));
        const std::string encoded = HTMLentitiesEncode(alone);
        ASSERT_EQ(encoded, isPlain(a) ? alone : "&#" + std::to_string(a) + ";") << "byte " << a;
        ASSERT_EQ(HTMLentitiesDecode(encoded), alone) << "byte " << a;
        for (int b = 0; b < 256; ++b) {
            const std::string pair{static_cast<char>(a), static_cast<char>(b)};
            ASSERT_EQ(HTMLentitiesDecode(HTMLentitiesEncode(pair)), pair)
                << "bytes " << a << ", " << b;
        }
    }
}

TEST(EntityEncode, WritesOneLineWithoutEqualsAndOnlyReferenceAmpersands) {
    std::string every;
    for (int c = 0; c < 256; ++c) {
        every += static_cast<char>(c);
    }
    // Doubling the text also puts byte 255 directly before byte 0, a neighbourhood that one
    // ascending run lacks.
    const std::string encoded = HTMLentitiesEncode(every + every);
    EXPECT_EQ(encoded.find('='), std::string::npos);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto c = static_cast<unsigned char>(encoded[i]);
        ASSERT_TRUE(c >= 32 && c <= 122) << "position " << i;
        if (c == '&') {
            // An ampersand in last place fails here without reading out of bounds, since
            // operator[] at size() yields a zero character.
            ASSERT_EQ(encoded[i + 1], '#') << "position " << i;
        }
    }
    // The longest reference, such as "&#255;", has six characters, so the 512 input bytes may give
    // at most 3072.
    EXPECT_LE(encoded.size(), 6 * every.size() * 2);
    EXPECT_EQ(HTMLentitiesDecode(encoded), every + every);
}

struct DecodeCase {
    const char* name;
    std::string encoded;
    std::string text;
};

class EntityDecodeOddInput : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(EntityDecodeOddInput, Decodes) {
    EXPECT_EQ(HTMLentitiesDecode(GetParam().encoded), GetParam().text);
    // Appended, the text follows what was there.
    std::string out = "2024-03-05=";
    appendHTMLentitiesDecoded(out, GetParam().encoded);
    EXPECT_EQ(out, "2024-03-05=" + GetParam().text);
}

// A reference needs one to three characters between "&#" and ";", otherwise its text stays as it
// is, as with "&#1234;". The number is reduced to a byte: 321 - 256 = 65 is "A", and -25 + 256 =
// 231 is 0xE7.
INSTANTIATE_TEST_SUITE_P(
    Table, EntityDecodeOddInput,
    ::testing::Values(
        DecodeCase{"AmpersandHashAtEnd", "x&#", "x&#"}, DecodeCase{"NoDigits", "&#;", "&#;"},
        DecodeCase{"CutAfterOneDigit", "abc&#1", "abc&#1"},
        DecodeCase{"CutAfterThreeDigits", "&#123", "&#123"},
        DecodeCase{"FourDigits", "&#1234;", "&#1234;"},
        DecodeCase{"AmpersandWithoutHash", "& #65;", "& #65;"},
        DecodeCase{"DoubleAmpersand", "&&#65;", "&A"},
        DecodeCase{"NearestSemicolon", "&#65;;", "A;"}, DecodeCase{"WrapsAbove255", "&#321;", "A"},
        DecodeCase{"WrapsTo0", "&#256;", "\0"s}, DecodeCase{"MinusOneIs255", "&#-1;", "\xFF"},
        DecodeCase{"NegativeWrapsIntoByteRange", "&#-25;", "\xE7"},
        DecodeCase{"Hexadecimal", "&#$41;", "A"}, DecodeCase{"LeadingZero", "&#09;", "\t"},
        DecodeCase{"LoneAmpersandAtEnd", "a&", "a&"},
        DecodeCase{"PlainRunsBetweenReferences", "a&b&#65;c&#0;&&#66;d&", "a&bAc\0&Bd&"s}),
    [](const auto& named) { return std::string(named.param.name); });

struct BrokenCase {
    const char* name;
    std::string encoded;
    std::string message;
};

class EntityDecodeBroken : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(EntityDecodeBroken, RaisesTheIntegerError) {
    try {
        static_cast<void>(HTMLentitiesDecode(GetParam().encoded));
        // Without this, a decoder that returned normally would pass the test.
        FAIL() << "no EConvertError";
    } catch (const EConvertError& error) {
        EXPECT_STREQ(error.what(), GetParam().message.c_str());
    }
}

// The closing semicolon is sought only after the first character of the number. "&#;1;" therefore
// has the number text ";1" and raises, whereas "&#;" in the table above has no closing semicolon
// left and stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Table, EntityDecodeBroken,
    ::testing::Values(BrokenCase{"Letters", "x&#ab;y", "'ab' is not a valid integer value"},
                      BrokenCase{"SemicolonAsDigit", "&#;;", "';' is not a valid integer value"},
                      BrokenCase{"SemicolonThenDigit", "&#;1;",
                                 "';1' is not a valid integer value"},
                      BrokenCase{"Mixed", "&#1a2;", "'1a2' is not a valid integer value"}),
    [](const auto& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace memvane

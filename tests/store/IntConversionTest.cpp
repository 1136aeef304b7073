/*
 * Checks parseInt, which turns decimal or hexadecimal text into a signed 32-bit number or raises
 * EConvertError. One table pairs accepted texts with their values, the other lists texts that must
 * be refused with a message quoting them in full. Both tables probe the limits of the range from
 * either side.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "store/EConvertError.h"
#include "store/IntConversion.h"

namespace memvane {
namespace {

struct ValidCase {
    const char* name;
    std::string text;
    std::int32_t expected;
};

// GoogleTest finds this overload through the parameter's namespace and shows the row's name on a
// failure instead of the bytes of the struct.
void PrintTo(const ValidCase& row, std::ostream* os) {
    *os << row.name;
}

class ParseIntValidTest : public ::testing::TestWithParam<ValidCase> {};

TEST_P(ParseIntValidTest, Converts) {
    EXPECT_EQ(parseInt(GetParam().text), GetParam().expected);
}

// The prefixes "$", "x" and "0x" select hexadecimal, in either letter case. There the limit is 32
// bits, not the largest positive number: "$FFFFFFFF" sets all bits and gives -1, while decimal
// text ends at 2147483647. Leading zeros do not count towards either limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntValidTest,
    ::testing::Values(ValidCase{"Digit", "5", 5}, ValidCase{"LeadingBlank", " 5", 5},
                      ValidCase{"ManyLeadingBlanks", "    42", 42}, ValidCase{"Plus", "+5", 5},
                      ValidCase{"LeadingZero", "05", 5}, ValidCase{"Minus", "-1", -1},
                      ValidCase{"BlankThenMinus", " -12", -12}, ValidCase{"MinusZero", "-0", 0},
                      ValidCase{"DollarHex", "$A", 10}, ValidCase{"LowerHexDigits", "$ff", 255},
                      ValidCase{"LowerX", "x1F", 31}, ValidCase{"UpperX", "X1f", 31},
                      ValidCase{"ZeroX", "0x10", 16}, ValidCase{"ZeroUpperX", "0X10", 16},
                      ValidCase{"BlankThenHex", " $A", 10},
                      ValidCase{"FullKeyDigits", "20240305", 20240305},
                      ValidCase{"Largest", "2147483647", 2147483647},
                      ValidCase{"Smallest", "-2147483648", INT32_MIN},
                      ValidCase{"ManyLeadingZeros", "000000000002147483647", 2147483647},
                      ValidCase{"HexLargestPositive", "$7FFFFFFF", 2147483647},
                      // Hexadecimal is read as a 32-bit pattern.
                      ValidCase{"HexHighBitIsNegative", "$80000000", INT32_MIN},
                      ValidCase{"HexAllOnesIsMinusOne", "$FFFFFFFF", -1},
                      ValidCase{"HexLeadingZeros", "0x00000000FFFFFFFF", -1}),
    [](const auto& row) { return std::string(row.param.name); });

struct InvalidCase {
    const char* name;
    std::string text;
};

void PrintTo(const InvalidCase& row, std::ostream* os) {
    *os << row.name;
}

class ParseIntInvalidTest : public ::testing::TestWithParam<InvalidCase> {};

// The message must quote the text unchanged, blanks included: "5 " gives "'5 ' is not a valid
// integer value".
TEST_P(ParseIntInvalidTest, RaisesWithTheWholeText) {
    const std::string& text = GetParam().text;
    try {
        parseInt(text);
        // Without this, a call that returned a number would pass unnoticed.
        FAIL() << "no error for '" << text << "'";
    } catch (const EConvertError& error) {
        EXPECT_EQ(std::string(error.what()), "'" + text + "' is not a valid integer value");
    }
}

// Blanks may lead but not follow or stand inside, and a tab is not taken as a blank. A sign does
// not go with a hexadecimal prefix, and a prefix or sign needs at least one digit after it.
// "2147483648" is one too large, and "$100000000" needs a 33rd bit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntInvalidTest,
    ::testing::Values(InvalidCase{"Empty", ""}, InvalidCase{"Blanks", "   "},
                      InvalidCase{"TrailingBlank", "5 "}, InvalidCase{"BlankInside", "1 2"},
                      InvalidCase{"Letters", "ab"}, InvalidCase{"MinusOnly", "-"},
                      InvalidCase{"PlusOnly", "+"}, InvalidCase{"TwoSigns", "--1"},
                      InvalidCase{"BlankAfterSign", "- 1"}, InvalidCase{"DollarOnly", "$"},
                      InvalidCase{"ZeroXOnly", "0x"}, InvalidCase{"XOnly", "x"},
                      InvalidCase{"SignBeforeHex", "-0x1"}, InvalidCase{"SignBeforeDollar", "+$1"},
                      InvalidCase{"NotHexDigit", "$G"}, InvalidCase{"DecimalWithHexLetter", "1A"},
                      InvalidCase{"EqualsAndLetter", "=h"}, InvalidCase{"Tab", "\t5"},
                      InvalidCase{"Decimal", "1.5"}, InvalidCase{"AboveLargest", "2147483648"},
                      InvalidCase{"BelowSmallest", "-2147483649"},
                      InvalidCase{"FarBeyond64Bits", "99999999999999999999999"},
                      InvalidCase{"HexBeyond32Bits", "$100000000"},
                      InvalidCase{"NonAscii", "\xC3\xA4"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

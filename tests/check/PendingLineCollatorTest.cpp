#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>

#include "check/PendingLineCollator.h"

namespace memvane {
namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

struct OrderCase {
    const char* name;
    std::string a;
    std::string b;
    int sign;  // of Compare(a, b)
};

class PendingLineOrderTest : public ::testing::TestWithParam<OrderCase> {
protected:
    // Pinned, so the result does not depend on the machine's LANG.
    PendingLineCollator collator_{"en_US"};
};

// Both ways round, and the same on the lines read into UTF-8 first.
TEST_P(PendingLineOrderTest, ComparesLikeTheWindowsOrderWhereIcuAgrees) {
    const OrderCase& c = GetParam();
    EXPECT_EQ(Sign(collator_.Compare(c.a, c.b)), c.sign);
    EXPECT_EQ(Sign(collator_.Compare(c.b, c.a)), -c.sign);
    EXPECT_EQ(Sign(collator_.CompareUtf8(PendingLineCollator::ToUtf8(c.a),
                                         PendingLineCollator::ToUtf8(c.b))),
              c.sign);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PendingLineOrderTest,
    ::testing::Values(
        // Observed on Windows, and so with ICU:
        OrderCase{"CaseIgnored", "2024-03-05 12:00:00 pm=Call ANN",
                  "2024-03-05 12:00:00 PM=call ann", 0},
        OrderCase{"CaseIgnoredLetterOrder", "apple", "Banana", -1},
        OrderCase{"SymbolsBeforeLetters", "a=b", "ab", -1},
        OrderCase{"SymbolsBeforeDigits", "a=9", "a0", -1},
        OrderCase{"DigitsBeforeLetters", "a9", "aa", -1}, OrderCase{"DigitsAsText", "10", "9", -1},
        OrderCase{"AccentAfterPlainLetter", "e", "\xC3\xA9", -1},
        OrderCase{"AccentBeforeNextLetter", "\xC3\xA9", "f", -1},
        OrderCase{"AccentOnlyBreaksTies", "\xC3\xA4=1", "a=2", -1},
        OrderCase{"TwelveHourTextOrder", "2024-03-05 01:15:00 pm=Call",
                  "2024-03-05 01:30:00 am=Call", -1},
        OrderCase{"AmBeforePmWhenAllElseEqual", "2024-03-05 01:15:00 am=Call",
                  "2024-03-05 01:15:00 pm=Call", -1},
        OrderCase{"MidnightAfterLateEvening", "2024-03-05 11:59:00 pm=x",
                  "2024-03-05 12:05:00 am=x", -1},
        OrderCase{"BlankNotIgnored", "a b", "ab", -1},
        // Windows-1252 bytes read as their characters: é (0xE9) is the UTF-8 é.
        OrderCase{"CodePageBytes", "Caf\xE9", "caf\xC3\xA9", 0},
        OrderCase{"CodePageAccentBreaksTies", "Caf\xE9", "Cafe", 1},
        // Where ICU differs from Windows, on purpose: the hyphen and the
        // apostrophe are symbols here, not ignored at first (Windows puts
        // co-op after coo); ß and æ are distinct from ss and ae (Windows
        // finds them equal and would drop one of the two lines).
        OrderCase{"HyphenIsASymbol", "co-op", "coo", -1},
        OrderCase{"HyphenNotEqualToNone", "co-op", "coop", -1},
        OrderCase{"ApostropheIsASymbol", "it's", "its", -1},
        OrderCase{"SharpSNotEqualToSs", "\xC3\x9F", "ss", 1},
        OrderCase{"AeLigatureNotEqualToAe", "\xC3\xA6", "ae", 1}),
    [](const ::testing::TestParamInfo<OrderCase>& row) { return std::string(row.param.name); });

TEST(PendingLineCollatorTest, ReadsUtf8AndOtherBytesAsWindows1252) {
    EXPECT_TRUE(PendingLineCollator::IsAscii("plain ~\x7F"));
    EXPECT_FALSE(PendingLineCollator::IsAscii("Caf\xC3\xA9"));
    EXPECT_EQ(PendingLineCollator::ToUtf8("\xC3"), "\xC3\x83");
    EXPECT_EQ(PendingLineCollator::ToUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(PendingLineCollator::ToUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
}

// The user's locale counts: Swedish puts ä after z, English beside a.
TEST(PendingLineCollatorLocaleTest, FollowsTheLocaleItIsGiven) {
    EXPECT_LT(PendingLineCollator("en_US").Compare("\xC3\xA4", "z"), 0);
    EXPECT_GT(PendingLineCollator("sv_SE").Compare("\xC3\xA4", "z"), 0);
    EXPECT_GT(PendingLineCollator("sv_SE.UTF-8").Compare("\xC3\xA4", "z"), 0);
}

// The POSIX tailoring would sort every capital before every small letter
// and keep lines that differ only in case; the plain C locale gets the root
// order instead.
TEST(PendingLineCollatorLocaleTest, PosixLocalesIgnoreCase) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "en_US_POSIX"}) {
        SCOPED_TRACE(name);
        const PendingLineCollator collator(name);
        EXPECT_EQ(collator.Compare("ABC", "abc"), 0);
        EXPECT_LT(collator.Compare("a", "B"), 0);
        EXPECT_EQ(collator.LocaleName(), "root");
    }
}

// An empty name takes ICU's default locale, which follows the environment.
class DefaultLocaleTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = icu::Locale::getDefault(); }
    void TearDown() override {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(saved_, status);
    }
    static void SetDefault(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }

private:
    icu::Locale saved_;
};

TEST_F(DefaultLocaleTest, EmptyNameUsesTheDefaultLocale) {
    SetDefault("sv_SE");
    EXPECT_GT(PendingLineCollator().Compare("\xC3\xA4", "z"), 0);
    SetDefault("en_US_POSIX");
    const PendingLineCollator posix;
    EXPECT_EQ(posix.Compare("ABC", "abc"), 0);
    EXPECT_LT(posix.Compare("a", "B"), 0);
}

}  // namespace
}  // namespace memvane

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <random>
#include <string>
#include <vector>

#include "check/PendingLineCollator.h"

namespace memvane {
namespace {

int sign(int value) {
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
    EXPECT_EQ(sign(collator_.compare(c.a, c.b)), c.sign);
    EXPECT_EQ(sign(collator_.compare(c.b, c.a)), -c.sign);
    EXPECT_EQ(sign(collator_.compareUtf8(PendingLineCollator::toUtf8(c.a),
                                         PendingLineCollator::toUtf8(c.b))),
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
    EXPECT_TRUE(PendingLineCollator::isAscii("plain ~\x7F"));
    EXPECT_FALSE(PendingLineCollator::isAscii("Caf\xC3\xA9"));
    EXPECT_EQ(PendingLineCollator::toUtf8("\xC3"), "\xC3\x83");
    EXPECT_EQ(PendingLineCollator::toUtf8("Caf\xE9 \x80"), "Caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(PendingLineCollator::toUtf8("Caf\xC3\xA9"), "Caf\xC3\xA9");
}

// The user's locale counts: Swedish puts ä after z, English beside a.
TEST(PendingLineCollatorLocaleTest, FollowsTheLocaleItIsGiven) {
    EXPECT_LT(PendingLineCollator("en_US").compare("\xC3\xA4", "z"), 0);
    EXPECT_GT(PendingLineCollator("sv_SE").compare("\xC3\xA4", "z"), 0);
    EXPECT_GT(PendingLineCollator("sv_SE.UTF-8").compare("\xC3\xA4", "z"), 0);
}

// The POSIX tailoring would sort every capital before every small letter
// and keep lines that differ only in case; the plain C locale gets the root
// order instead.
TEST(PendingLineCollatorLocaleTest, PosixLocalesIgnoreCase) {
    for (const char* name : {"C", "POSIX", "C.UTF-8", "en_US_POSIX"}) {
        SCOPED_TRACE(name);
        const PendingLineCollator collator(name);
        EXPECT_EQ(collator.compare("ABC", "abc"), 0);
        EXPECT_LT(collator.compare("a", "B"), 0);
        EXPECT_EQ(collator.localeName(), "root");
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
    static void setDefault(const char* name) {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
        ASSERT_TRUE(U_SUCCESS(status));
    }

private:
    icu::Locale saved_;
};

TEST_F(DefaultLocaleTest, EmptyNameUsesTheDefaultLocale) {
    setDefault("sv_SE");
    EXPECT_GT(PendingLineCollator().compare("\xC3\xA4", "z"), 0);
    setDefault("en_US_POSIX");
    const PendingLineCollator posix;
    EXPECT_EQ(posix.compare("ABC", "abc"), 0);
    EXPECT_LT(posix.compare("a", "B"), 0);
}

// The collator is made at its first use, but with the locale of the moment
// it was constructed.
TEST_F(DefaultLocaleTest, KeepsTheLocaleOfItsConstruction) {
    setDefault("sv_SE");
    const PendingLineCollator swedish;
    setDefault("en_US");
    EXPECT_GT(swedish.compare("\xC3\xA4", "z"), 0);
    EXPECT_EQ(swedish.localeName(), "sv");
}

// Lines whose dates differ first in a digit are ordered without ICU where the
// collator allows it; the order and the equality must stay exactly ICU's.
// Random lines of pending-list shape (dates close together, so that many
// share a long beginning, with either time separator) and random texts of
// date characters, letters, digits, symbols and accents are compared both
// ways, with and without the shortcut.
std::string randomLine(std::mt19937& random) {
    static const std::vector<std::string> kPieces = {"0",
                                                     "1",
                                                     "2",
                                                     "5",
                                                     "9",
                                                     " ",
                                                     "-",
                                                     ":",
                                                     ".",
                                                     "/",
                                                     "=",
                                                     "a",
                                                     "A",
                                                     "b",
                                                     "z",
                                                     "Z",
                                                     "am",
                                                     "PM",
                                                     "\xC3\xA9",
                                                     "\xC3\xA4",
                                                     "e\xCC\x81",
                                                     "\xC3\x9F",
                                                     "\xE0\xB9\x80",
                                                     "\xE0\xB8\x81",
                                                     "'",
                                                     "&",
                                                     "\xE2\x82\xAC",
                                                     "\xEF\xBC\x91"};
    auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::string line;
    if (pick(4) != 0) {
        const char* separator = pick(3) == 0 ? "." : ":";
        auto two = [&](int limit) {
            const int value = pick(limit);
            return std::string(1, static_cast<char>('0' + value / 10)) +
                   static_cast<char>('0' + value % 10);
        };
        line = "202" + std::to_string(pick(3)) + "-" + two(13) + "-" + two(32) + " " + two(13) +
               separator + two(60) + separator + two(60) + (pick(2) == 0 ? " am" : " pm");
        if (pick(3) != 0) {
            line += "=";
        }
    }
    const int pieces = pick(6);
    for (int i = 0; i < pieces; ++i) {
        line += kPieces[static_cast<std::size_t>(pick(static_cast<int>(kPieces.size())))];
    }
    return line;
}

TEST(PendingLineCollatorShortcutTest, OrdersExactlyAsIcuDoes) {
    for (const char* name : {"en_US", "C", "sv_SE", "de_DE", "fr_FR", "th_TH", "ja_JP", "hu_HU",
                             "en_US@colNumeric=yes", "en_US@colReorder=digit-latn"}) {
        SCOPED_TRACE(name);
        const PendingLineCollator collator(name);
        std::mt19937 random(42);
        std::vector<std::string> lines;
        for (int i = 0; i < 600; ++i) {
            lines.push_back(randomLine(random));
            // Near-copies: the same line with one digit of its date changed.
            if (i % 3 == 0 && lines.back().size() > 18) {
                std::string copy = lines.back();
                const auto at =
                    static_cast<std::size_t>(std::uniform_int_distribution<int>(0, 18)(random));
                if (copy[at] >= '0' && copy[at] <= '9') {
                    copy[at] = static_cast<char>('0' + (copy[at] - '0' + 3) % 10);
                }
                lines.push_back(copy);
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            for (std::size_t j = 0; j < lines.size(); j += 1 + i % 3) {
                const int expected = sign(collator.compareWithIcu(lines[i], lines[j]));
                ASSERT_EQ(sign(collator.compareUtf8(lines[i], lines[j])), expected)
                    << '"' << lines[i] << "\" vs \"" << lines[j] << '"';
            }
        }
    }
}

// The shortcut is in use where it pays (the usual locales) and off where
// digits do not compare one by one. It relies on the root collation mapping
// every date character on its own, which holds for the ICU in use.
TEST(PendingLineCollatorShortcutTest, IsUsedOnlyWhereDigitsDecide) {
    EXPECT_TRUE(PendingLineCollator::rootMapsDateCharactersAlone());
    for (const char* name : {"en_US", "C", "sv_SE", "de_DE", "fr_FR", "ja_JP"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(PendingLineCollator(name).digitsDecideAfterEqualDates());
    }
    const PendingLineCollator numeric("en_US@colNumeric=yes");
    EXPECT_FALSE(numeric.digitsDecideAfterEqualDates());
    EXPECT_GT(numeric.compareUtf8("2024-03-05 10", "2024-03-05 9"), 0);
}

}  // namespace
}  // namespace memvane

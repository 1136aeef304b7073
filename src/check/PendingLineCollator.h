#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace memvane {

// The order of the pending list: ICU's collator for the user's locale at
// secondary strength, so letter case is ignored and accents only break
// ties. Punctuation and blanks are not ignorable: a hyphen or a blank sorts
// as a symbol, before digits and letters, and two lines that differ in one
// of them never compare equal (an equal line would be dropped from the
// list). Lines are 8-bit texts, read as storedTextToUtf8 reads them.
class PendingLineCollator final {
public:
    // An empty locale name means the user's locale: ICU's default, which
    // follows LC_ALL, LC_COLLATE and LANG. "C" and "POSIX" give the root
    // collation: the POSIX tailoring would order every capital before every
    // small letter, and a case-blind order is what the list needs. The
    // locale is taken now; ICU's collator is made at the first comparison.
    explicit PendingLineCollator(const std::string& localeName = {});
    ~PendingLineCollator();
    PendingLineCollator(const PendingLineCollator&) = delete;
    PendingLineCollator& operator=(const PendingLineCollator&) = delete;

    // <0, 0, >0 as a sorts before, equal to, after b.
    int Compare(std::string_view a, std::string_view b) const;

    // The same order for texts already in UTF-8 (as ToUtf8 gives them), so a
    // list converts each line once rather than once per comparison.
    int CompareUtf8(std::string_view a, std::string_view b) const;
    // How many bytes at the start of a text are date characters: digits,
    // blanks and the separators "-", ":", ".", "/".
    static std::size_t DateLength(std::string_view text);
    // Whether a byte is one of those date characters.
    static bool IsDateCharacter(char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == ':' || c == '.' || c == '/';
    }
    // The order of two texts that agree up to a byte where both hold a
    // different digit, all within both dates: <0 or >0 as that digit says,
    // which is the collator's order when DigitsDecideAfterEqualDates.
    // 0 when the dates do not decide. Inline: a list calls it at every step.
    static int DigitOrder(std::string_view a, std::size_t aDateLength, std::string_view b,
                          std::size_t bDateLength) {
        // Bytes before the first difference are equal, so they are all date
        // characters when they lie within both dates.
        const std::size_t i = FirstDifference(a, b);
        if (i < aDateLength && i < bDateLength && a[i] >= '0' && a[i] <= '9' && b[i] >= '0' &&
            b[i] <= '9') {
            return a[i] < b[i] ? -1 : 1;
        }
        return 0;
    }
    // The index of the first byte where the texts differ, or the length of
    // the shorter one. Eight bytes at a time: pending lines share long
    // beginnings.
    static std::size_t FirstDifference(std::string_view a, std::string_view b) {
        const std::size_t common = std::min(a.size(), b.size());
        std::size_t i = 0;
        if constexpr (std::endian::native == std::endian::little) {
            for (; i + sizeof(std::uint64_t) <= common; i += sizeof(std::uint64_t)) {
                std::uint64_t wordA = 0;
                std::uint64_t wordB = 0;
                std::memcpy(&wordA, a.data() + i, sizeof wordA);
                std::memcpy(&wordB, b.data() + i, sizeof wordB);
                if (wordA != wordB) {
                    return i + static_cast<std::size_t>(std::countr_zero(wordA ^ wordB)) / 8;
                }
            }
        }
        while (i < common && a[i] == b[i]) {
            ++i;
        }
        return i;
    }
    // CompareUtf8 always through ICU, without the shortcut for lines whose
    // dates differ in a digit: the reference that the shortcut must match.
    int CompareWithIcu(std::string_view a, std::string_view b) const;
    // Whether the shortcut is in use for this collator's rules.
    bool DigitsDecideAfterEqualDates() const;
    // Whether no contraction or context mapping of ICU's root collation
    // begins with a date character, as the shortcut assumes of the root.
    // Enumerates every mapping: milliseconds, for tests.
    static bool RootMapsDateCharactersAlone();

    // An 8-bit line as the collator reads it: valid UTF-8 unchanged, anything
    // else read as Windows-1252 (storedTextToUtf8).
    static std::string ToUtf8(std::string_view line);
    // Reminder texts are mostly ASCII, which needs no conversion.
    static bool IsAscii(std::string_view line);

    // The locale whose collation rules are in use ("" for root), for
    // diagnostics and tests.
    std::string LocaleName() const;

private:
    struct Impl;
    // The collator, made at the first use.
    const Impl& Ready() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace memvane

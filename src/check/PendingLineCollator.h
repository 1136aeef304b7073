#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace memvane {

// The order of the pending list: ICU's collator for the user's locale at
// secondary strength, so letter case is ignored and accents only break
// ties. Punctuation and blanks are not ignorable: a hyphen or a blank sorts
// as a symbol, before digits and letters, and two lines that differ in one
// of them never compare equal (an equal line would be dropped from the
// list). Lines are 8-bit texts, read as storedTextToUtf8 reads them. A collator
// belongs to one thread: the due check's.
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
    int compare(std::string_view a, std::string_view b) const;

    // The same order for texts already in UTF-8 (as toUtf8 gives them), so a
    // list converts each line once rather than once per comparison.
    int compareUtf8(std::string_view a, std::string_view b) const;
    // How many bytes at the start of a text are date characters: digits,
    // blanks and the separators "-", ":", ".", "/".
    static std::size_t dateLength(std::string_view text);
    // Whether a byte is one of those date characters.
    static bool isDateCharacter(char c) {
        return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == ':' || c == '.' || c == '/';
    }
    // compareUtf8 always through ICU, without the shortcut for lines whose
    // dates differ in a digit: the reference that the shortcut must match.
    int compareWithIcu(std::string_view a, std::string_view b) const;
    // Whether two lines whose dates agree up to a byte where both hold a
    // different digit are ordered by those two digits alone, for this
    // collator's rules.
    bool digitsDecideAfterEqualDates() const;
    // Whether no contraction or context mapping of ICU's root collation
    // begins with a date character, as the shortcut assumes of the root.
    // Enumerates every mapping: milliseconds, for tests.
    static bool rootMapsDateCharactersAlone();

    // An 8-bit line as the collator reads it: valid UTF-8 unchanged, anything
    // else read as Windows-1252 (storedTextToUtf8).
    static std::string toUtf8(std::string_view line);
    // Reminder texts are mostly ASCII, which needs no conversion.
    static bool isAscii(std::string_view line);

    // The locale whose collation rules are in use ("" for root), for
    // diagnostics and tests.
    std::string localeName() const;

private:
    struct Impl;
    // The collator, made at the first use.
    const Impl& ready() const;

    std::unique_ptr<Impl> impl_;
};

}  // namespace memvane

#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace memvane {

// The order of the pending list: ICU's collator for the user's locale at
// secondary strength, so letter case is ignored and accents only break
// ties. Punctuation and blanks are not ignorable: a hyphen or a blank sorts
// as a symbol, before digits and letters, and two lines that differ in one
// of them never compare equal (an equal line would be dropped from the
// list). Lines are 8-bit texts, read as AnsiToUtf8 reads them.
class PendingLineCollator final {
public:
    // An empty locale name means the user's locale: ICU's default, which
    // follows LC_ALL, LC_COLLATE and LANG. "C" and "POSIX" give the root
    // collation: the POSIX tailoring would order every capital before every
    // small letter, and a case-blind order is what the list needs.
    explicit PendingLineCollator(const std::string& localeName = {});
    ~PendingLineCollator();
    PendingLineCollator(const PendingLineCollator&) = delete;
    PendingLineCollator& operator=(const PendingLineCollator&) = delete;

    // <0, 0, >0 as a sorts before, equal to, after b.
    int Compare(std::string_view a, std::string_view b) const;

    // The line's sort key: comparing two keys as unsigned bytes gives the
    // same answer as Compare on their lines, at the cost of one conversion
    // per line instead of one per comparison.
    std::string SortKey(std::string_view line) const;

    // The locale whose collation rules are in use ("" for root), for
    // diagnostics and tests.
    std::string LocaleName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace memvane

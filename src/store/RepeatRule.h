#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace memvane {

// The repeats that the menus and `--every` offer by name.
enum class RepeatChoice {
    Never,
    Day,       // FREQ=DAILY
    Weekday,   // FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR
    Week,      // FREQ=WEEKLY
    Month,     // FREQ=MONTHLY: none in a month without the start's day
    MonthEnd,  // FREQ=MONTHLY;BYMONTHDAY=-1: the last day of every month
    Year,      // FREQ=YEARLY
    // A rule that none of the names gives (an interval, chosen days, an
    // end): it is kept and shown as its text.
    Other,
};

// Why a series cannot be followed. Such a series counts as ended: no
// occurrence is filed that may be wrong, and no search holds the program.
enum class RuleFault {
    // BYWEEKNO: libical 3.0 puts week-numbered occurrences on wrong days
    // (around the turn of a year, and whenever a series is followed on from
    // one of its occurrences), so such a rule is not followed at all.
    WeekNumbers,
    // The search did not find the next occurrence within its budget: a rule
    // whose dates never come (30 February) or come so rarely among the times
    // it names that libical would search for minutes.
    OverBudget,
};

// What a search of a series found: an occurrence, or that the series has
// ended (neither is set), or why it cannot be followed.
struct SeriesSearch {
    std::optional<std::string> key;
    std::optional<RuleFault> fault;
};

// A recurrence rule in the text form of RFC 5545 ("FREQ=WEEKLY;BYDAY=MO"),
// read and followed by libical. A series counts from a start in local wall
// time, and its occurrences are the keys ("yyyymmddhhnnss") of local wall
// times too: 09:00 stays 09:00 across daylight-saving changes. An
// occurrence in an hour the clock skips keeps its key, which the due check
// finds due at the first second after the gap; one in an hour the clock
// repeats is one key, due once.
class RepeatRule final {
public:
    // The rule of a named choice; none for Never and Other.
    static std::optional<RepeatRule> of(RepeatChoice choice);
    // A rule in RFC 5545's text, blanks around it dropped: none when libical
    // does not understand it, or it names no frequency, or one finer than a
    // day (HOURLY, MINUTELY, SECONDLY): libical may search such a rule for
    // many seconds when it can never come. Its parts are kept as written (in
    // capitals), so the file and `--list` show the user's own rule.
    static std::optional<RepeatRule> parse(std::string_view text);
    // What `--every` takes: day, weekday, week, month, month-end or year, or
    // a rule.
    static std::optional<RepeatRule> fromArgument(std::string_view argument);

    const std::string& text() const { return text_; }
    // The named choice whose rule this is, or Other.
    RepeatChoice choice() const { return choice_; }
    // "every week", or the rule's text when it has no name.
    std::string description() const;
    // The rule counts its occurrences (COUNT=): a series then has to be
    // followed from its first start.
    bool counts() const { return count_ != 0; }

    // The most processor time one search of a series takes (the window asks
    // for one when it shows a reminder and at every hint, and Delete
    // Reminder under the file's lock); its caller waits at most three times
    // as long. A rule that can be followed needs microseconds.
    static constexpr std::chrono::milliseconds kSearchBudget{100};

    // A key "yyyymmddhhnnss" of a valid date and time, which a series can
    // start from.
    static bool isWallTimeKey(std::string_view key);

    // The first occurrence of the series that starts at startKey whose key
    // is later than afterKey: none when the series ends before (COUNT,
    // UNTIL) or startKey is no valid key, and a fault when the rule cannot
    // be followed or the search needs more than `budget`. The start is the
    // series' first occurrence even on a day the rule does not name, and
    // COUNT counts it, as RFC 5545 has it.
    SeriesSearch occurrenceAfter(std::string_view startKey, std::string_view afterKey,
                                 std::chrono::steady_clock::duration budget = kSearchBudget) const;

    friend bool operator==(const RepeatRule&, const RepeatRule&) = default;

private:
    RepeatRule(std::string text, RepeatChoice choice, int count, bool weekNumbers)
        : text_(std::move(text)), choice_(choice), count_(count), weekNumbers_(weekNumbers) {}

    std::string text_;
    RepeatChoice choice_ = RepeatChoice::Other;
    // COUNT's number, 0 without it.
    int count_ = 0;
    // The rule names weeks of the year (BYWEEKNO).
    bool weekNumbers_ = false;
};

}  // namespace memvane

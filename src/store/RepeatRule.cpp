#include "store/RepeatRule.h"

#include <libical/ical.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "store/DateTimeFields.h"

namespace memvane {

namespace {

struct NamedRule {
    RepeatChoice choice;
    std::string_view argument;  // what `--every` takes
    std::string_view text;
    std::string_view description;
};

constexpr std::array<NamedRule, 6> kNamedRules{{
    {RepeatChoice::Day, "day", "FREQ=DAILY", "every day"},
    {RepeatChoice::Weekday, "weekday", "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR", "every weekday"},
    {RepeatChoice::Week, "week", "FREQ=WEEKLY", "every week"},
    {RepeatChoice::Month, "month", "FREQ=MONTHLY", "every month"},
    // RFC 5545 skips the months that lack the start's day: "every month"
    // from the 31st comes seven times a year. This one comes in every month.
    {RepeatChoice::MonthEnd, "month-end", "FREQ=MONTHLY;BYMONTHDAY=-1",
     "every month on the last day"},
    {RepeatChoice::Year, "year", "FREQ=YEARLY", "every year"},
}};

using SteadyClock = std::chrono::steady_clock;

// The caller waits for a search at most this many times its budget, in wall
// time: the budget itself counts the processor time the search uses, so a
// search that a busy machine keeps waiting for its turn is not refused for
// that, while a window waits no longer than this.
constexpr int kWaitPerBudget = 3;
// The processor time is read at every this many steps: reading it is a call
// to the kernel, a step of libical much less.
constexpr long kStepsPerLook = 64;

// A daily series needs this many steps to pass 100 years; a search that
// needs more (one that counts from long ago) is over its budget.
constexpr long kMostSteps = 40'000;
// libical gives no occurrence after this year.
constexpr int kLastLibicalYear = 2582;
// A search first looks this far past the series' start, then twice as far
// each pass: libical searches a rule that names times which never come
// (30 February at every minute) up to its last year inside one call, so
// only a horizon bounds a call, and the doubling keeps the passes together
// within twice the last one. A minute is short enough for a rule that names
// every second of the day.
constexpr long kFirstHorizonSeconds = 60;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string upperAscii(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// libical's reading of a rule; none when it does not understand it.
std::optional<icalrecurrencetype> readRule(const std::string& text) {
    icalerror_clear_errno();
    icalrecurrencetype rule = icalrecurrencetype_from_string(text.c_str());
    // RSCALE (other calendars than the Gregorian, RFC 7529) is the one part
    // that libical reads into memory of its own, which the caller frees.
    const bool otherCalendar = rule.rscale != nullptr;
    std::free(rule.rscale);
    rule.rscale = nullptr;
    const bool understood = !otherCalendar && rule.freq != ICAL_NO_RECURRENCE &&
                            icalerrno == ICAL_NO_ERROR && rule.freq != ICAL_SECONDLY_RECURRENCE &&
                            rule.freq != ICAL_MINUTELY_RECURRENCE &&
                            rule.freq != ICAL_HOURLY_RECURRENCE;
    icalerror_clear_errno();
    if (!understood) {
        return std::nullopt;
    }
    return rule;
}

// The local wall time of a key, as libical's floating time (no zone).
std::optional<icaltimetype> wallTimeOfKey(std::string_view key) {
    if (key.size() != 14 ||
        !std::all_of(key.begin(), key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    const auto number = [&](std::size_t from, std::size_t size) {
        int value = 0;
        for (std::size_t i = from; i < from + size; ++i) {
            value = value * 10 + (key[i] - '0');
        }
        return value;
    };
    DateTimeFields fields;
    fields.year = number(0, 4);
    fields.month = number(4, 2);
    fields.day = number(6, 2);
    fields.hour = number(8, 2);
    fields.minute = number(10, 2);
    fields.second = number(12, 2);
    if (!isValidDateTime(fields)) {
        return std::nullopt;
    }
    icaltimetype time = icaltime_null_time();
    time.year = fields.year;
    time.month = fields.month;
    time.day = fields.day;
    time.hour = fields.hour;
    time.minute = fields.minute;
    time.second = fields.second;
    time.is_date = 0;
    return time;
}

std::string keyOfWallTime(const icaltimetype& time) {
    char key[32];
    std::snprintf(key, sizeof key, "%04d%02d%02d%02d%02d%02d", time.year, time.month, time.day,
                  time.hour, time.minute, time.second);
    return key;
}

// The processor time that the calling thread has used so far.
std::chrono::nanoseconds threadTimeUsed() {
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

struct IteratorDeleter {
    void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

// The wall time `seconds` after `time`; none past libical's last year.
std::optional<icaltimetype> secondsLater(icaltimetype time, long seconds) {
    constexpr long kSecondsPerDay = 24L * 60 * 60;
    constexpr long kPastLastYear = (kLastLibicalYear + 1L) * 366 * kSecondsPerDay;
    if (seconds > kPastLastYear) {
        return std::nullopt;
    }
    icaltime_adjust(&time, static_cast<int>(seconds / kSecondsPerDay), 0, 0,
                    static_cast<int>(seconds % kSecondsPerDay));
    if (time.year > kLastLibicalYear) {
        return std::nullopt;
    }
    return time;
}

// How a pass over a series ended.
enum class PassEnd { Found, Ended, Horizon, OverBudget };

struct Pass {
    PassEnd end = PassEnd::Ended;
    std::string key;
};

// One pass over the series from its start, to the first occurrence later
// than afterKey; libical stops at `horizon` when one is given.
Pass followSeries(icalrecurrencetype rule, const icaltimetype& startTime, int count,
                  std::string_view afterKey, const std::optional<icaltimetype>& horizon,
                  std::chrono::nanoseconds deadline) {
    const bool cut = horizon && (icaltime_is_null_time(rule.until) ||
                                 icaltime_compare(*horizon, rule.until) < 0);
    if (cut) {
        rule.until = *horizon;
    }
    const std::unique_ptr<icalrecur_iterator, IteratorDeleter> iterator(
        icalrecur_iterator_new(rule, startTime));
    // libical leaves out a start that the rule does not name, and counts
    // COUNT without it; the start comes first all the same, and counts.
    std::string start = keyOfWallTime(startTime);
    bool startGiven = false;
    int taken = 0;
    for (long step = 0; iterator; ++step) {
        if (step >= kMostSteps || (step % kStepsPerLook == 0 && threadTimeUsed() > deadline)) {
            return {PassEnd::OverBudget, {}};
        }
        const icaltimetype occurrence = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(occurrence)) {
            break;
        }
        std::string key = keyOfWallTime(occurrence);
        if (step == 0) {
            startGiven = key == start;
            if (!startGiven) {
                if (start > afterKey) {
                    return {PassEnd::Found, std::move(start)};
                }
                ++taken;
            }
        }
        if (count != 0 && ++taken > count) {
            return {PassEnd::Ended, {}};
        }
        if (key > afterKey) {
            return {PassEnd::Found, std::move(key)};
        }
    }
    // A rule that names no time at all still has its start.
    if (!startGiven && taken == 0 && start > afterKey) {
        return {PassEnd::Found, std::move(start)};
    }
    // libical makes no iterator for a series whose first period it cannot
    // find (up to the year 20000), whatever the horizon.
    return {cut && iterator ? PassEnd::Horizon : PassEnd::Ended, {}};
}

// The search of occurrenceAfter, in passes that look twice as far each, up
// to `deadline` in the processor time of the thread it runs on.
SeriesSearch searchInPasses(const std::string& text, int count, const std::string& startKey,
                            const std::string& afterKey, std::chrono::nanoseconds deadline) {
    const std::optional<icaltimetype> startTime = wallTimeOfKey(startKey);
    const std::optional<icalrecurrencetype> rule = readRule(text);
    if (!startTime || !rule) {
        return {};
    }
    std::chrono::nanoseconds lastPass{};
    for (long seconds = kFirstHorizonSeconds;; seconds *= 2) {
        // A pass costs about twice the one before: one that could not end
        // in time is not begun.
        const std::chrono::nanoseconds passBegan = threadTimeUsed();
        if (passBegan + 2 * lastPass > deadline) {
            return {std::nullopt, RuleFault::OverBudget};
        }
        const std::optional<icaltimetype> horizon = secondsLater(*startTime, seconds);
        Pass pass = followSeries(*rule, *startTime, count, afterKey, horizon, deadline);
        switch (pass.end) {
            case PassEnd::Found:
                return {std::move(pass.key), std::nullopt};
            case PassEnd::Ended:
                return {};
            case PassEnd::OverBudget:
                return {std::nullopt, RuleFault::OverBudget};
            case PassEnd::Horizon:
                break;
        }
        lastPass = threadTimeUsed() - passBegan;
    }
}

// The search within `budget` of the processor time of the thread it runs
// on. One that ends past it is over budget all the same, whatever it found:
// a single call of libical may run on past the deadline, and whether such a
// search counts must not depend on how busy the machine is.
SeriesSearch searchSeries(const std::string& text, int count, const std::string& startKey,
                          const std::string& afterKey, SteadyClock::duration budget) {
    const std::chrono::nanoseconds deadline = threadTimeUsed() + budget;
    SeriesSearch found = searchInPasses(text, count, startKey, afterKey, deadline);
    if (threadTimeUsed() > deadline) {
        return {std::nullopt, RuleFault::OverBudget};
    }
    return found;
}

}  // namespace

std::optional<RepeatRule> RepeatRule::of(RepeatChoice choice) {
    for (const NamedRule& named : kNamedRules) {
        if (named.choice == choice) {
            return RepeatRule(std::string(named.text), choice, 0, false);
        }
    }
    return std::nullopt;
}

std::optional<RepeatRule> RepeatRule::parse(std::string_view text) {
    std::string upper = upperAscii(trimmed(text));
    // A blank would end the rule in the file's entry; libical drops it.
    if (upper.empty() || std::any_of(upper.begin(), upper.end(), isBlank)) {
        return std::nullopt;
    }
    const std::optional<icalrecurrencetype> rule = readRule(upper);
    if (!rule) {
        return std::nullopt;
    }
    RepeatChoice choice = RepeatChoice::Other;
    for (const NamedRule& named : kNamedRules) {
        if (upper == named.text) {
            choice = named.choice;
        }
    }
    const bool weekNumbers = rule->by_week_no[0] != ICAL_RECURRENCE_ARRAY_MAX;
    return RepeatRule(std::move(upper), choice, rule->count, weekNumbers);
}

std::optional<RepeatRule> RepeatRule::fromArgument(std::string_view argument) {
    for (const NamedRule& named : kNamedRules) {
        if (argument == named.argument) {
            return of(named.choice);
        }
    }
    return parse(argument);
}

std::string RepeatRule::description() const {
    for (const NamedRule& named : kNamedRules) {
        if (named.choice == choice_) {
            return std::string(named.description);
        }
    }
    return text_;
}

bool RepeatRule::isWallTimeKey(std::string_view key) {
    return wallTimeOfKey(key).has_value();
}

SeriesSearch RepeatRule::occurrenceAfter(std::string_view startKey, std::string_view afterKey,
                                         SteadyClock::duration budget) const {
    if (weekNumbers_) {
        return {std::nullopt, RuleFault::WeekNumbers};
    }
    const SteadyClock::time_point waitEnds = SteadyClock::now() + kWaitPerBudget * budget;
    // libical cannot be stopped inside a call, and it prepares a yearly
    // series by looking for its first year up to the year 20000 (half a
    // second for one whose dates never come). So the search runs on a thread
    // of its own, which the caller leaves when its wait ends; the thread
    // ends by itself at its next look at its budget.
    auto task = std::make_shared<std::packaged_task<SeriesSearch()>>(
        [text = text_, count = count_, start = std::string(startKey), after = std::string(afterKey),
         budget] { return searchSeries(text, count, start, after, budget); });
    std::future<SeriesSearch> found = task->get_future();
    try {
        std::thread([task] { (*task)(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the horizons still bound the search.
        (*task)();
    }
    if (found.wait_until(waitEnds) != std::future_status::ready) {
        return {std::nullopt, RuleFault::OverBudget};
    }
    return found.get();
}

}  // namespace memvane

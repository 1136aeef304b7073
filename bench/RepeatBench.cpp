// The cost of following repeat rules: the search that the window's hint and
// Delete Reminder run for a rule that can be followed, and for the worst
// rule, whose dates never come, which the search gives up at its budget;
// and the sweep of rules whose reminder is gone, which every change runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "store/ReminderBook.h"
#include "store/RepeatEntry.h"
#include "store/RepeatRule.h"

namespace {

namespace fs = std::filesystem;
using memvane::ReminderBook;
using memvane::ReminderFileLocation;
using memvane::RepeatEntry;
using memvane::SeriesSearch;

// Every minute of 30 February.
const std::string kWorstRule =
    "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,"
    "19,20,21,22,23;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
    "25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,"
    "55,56,57,58,59";
constexpr const char* kKey = "20261218070000";

class ScratchFile final {
public:
    ScratchFile() {
        std::string pattern = (fs::temp_directory_path() / "memvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        folder_ = pattern;
    }
    ~ScratchFile() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    fs::path path() const { return folder_ / "Memvane.ini"; }
    void write(const std::string& bytes) const {
        std::ofstream(path(), std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    fs::path folder_;
};

// The search behind the hint of Delete Reminder, by rule (the wall time it
// takes, as it runs on a thread of its own).
void searchNext(benchmark::State& state, const std::string& rule) {
    const std::optional<RepeatEntry> entry = RepeatEntry::parse(rule, kKey);
    if (!entry) {
        state.SkipWithError("the rule is not understood");
        return;
    }
    for (auto _ : state) {
        const SeriesSearch next = entry->nextOccurrence(kKey);
        benchmark::DoNotOptimize(next.key);
    }
}

void BM_SearchWeekly(benchmark::State& state) {
    searchNext(state, "FREQ=WEEKLY");
}

void BM_SearchLeapDay(benchmark::State& state) {
    searchNext(state, "FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=29");
}

void BM_SearchWorstRule(benchmark::State& state) {
    searchNext(state, kWorstRule);
}

// Delete Reminder on a reminder of the worst rule: the file's lock is held
// while the search runs.
void BM_DismissWorstRule(benchmark::State& state) {
    const ScratchFile file;
    ReminderBook book(ReminderFileLocation{file.path(), false});
    const std::string bytes = std::string("[Reminders]\r\n") + kKey + "=x\r\n[Repeat]\r\n" + kKey +
                              "=" + kWorstRule + "\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        file.write(bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(book.dismiss({kKey}, kKey));
    }
}

// One --add on a file with this many rules whose reminders are gone.
void BM_AddDropsOrphanRules(benchmark::State& state) {
    const ScratchFile file;
    ReminderBook book(ReminderFileLocation{file.path(), false});
    std::string bytes = "[Reminders]\r\n20261218070000=x\r\n[Repeat]\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        // Keys of 2027 onwards, one minute apart.
        const std::int64_t minute = i % 60;
        const std::int64_t hour = (i / 60) % 24;
        const std::int64_t day = (i / 1440) % 28 + 1;
        const std::int64_t month = (i / 40320) % 12 + 1;
        char key[16];
        std::snprintf(key, sizeof key, "2027%02lld%02lld%02lld%02lld00",
                      static_cast<long long>(month), static_cast<long long>(day),
                      static_cast<long long>(hour), static_cast<long long>(minute));
        bytes.append(key).append("=FREQ=WEEKLY\r\n");
    }
    for (auto _ : state) {
        state.PauseTiming();
        file.write(bytes);
        state.ResumeTiming();
        benchmark::DoNotOptimize(book.add("20261219080000", "y"));
    }
}

}  // namespace

BENCHMARK(BM_SearchWeekly)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchLeapDay)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SearchWorstRule)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DismissWorstRule)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddDropsOrphanRules)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// One due check over generated reminder sections in which nothing is due:
// the worst case, every entry converted, decoded and listed; and one over a
// section with many due reminders.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/Clock.h"
#include "store/DateTime.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"
#include "store/ReminderKey.h"

namespace memvane {
namespace {

class FixedClock final : public Clock {
public:
    explicit FixedClock(DateTime now) : now_(now) {}
    DateTime now() const override { return now_; }

private:
    DateTime now_;
};

// A reminder file in the temporary folder, removed afterwards.
class TempReminderFile {
public:
    explicit TempReminderFile(const std::string& bytes)
        : path_(std::filesystem::temp_directory_path() /
                ("memvane-bench-" + std::to_string(std::random_device()()) + ".ini")) {
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TempReminderFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TempReminderFile(const TempReminderFile&) = delete;
    TempReminderFile& operator=(const TempReminderFile&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Long before every generated reminder.
constexpr std::string_view kPresentKey = "20240305100000";

std::vector<std::string> generateLines(std::int64_t count) {
    static const char* const kTexts[] = {
        "Dentist",
        "Call Ann&#13;&#10;Room 4 &#38; 5",
        "Caf&#233; with Bob",
        "Pay the rent",
        "Water the plants",
        "Team meeting &#61; room 2",
    };
    const DateTime start = encodeDateTime({2030, 1, 1, 0, 0, 0, 0});
    std::vector<std::string> lines;
    lines.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i) {
        // A reminder every 7 min 13 s: many per day, every hour of the clock.
        const DateTime when = start.addSeconds(static_cast<double>(i) * 433.0);
        std::string line = makeKey(when);
        line += '=';
        line += kTexts[i % 6];
        line += " #";
        line += std::to_string(i);
        lines.push_back(std::move(line));
    }
    return lines;
}

// The reminder file of those lines, as the Windows version writes it.
std::string reminderFileOf(const std::vector<std::string>& lines) {
    std::string file = "[Reminders]\r\n";
    for (const std::string& line : lines) {
        file += line;
        file += "\r\n";
    }
    return file;
}

void addMinMax(benchmark::internal::Benchmark* bench) {
    bench->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->Repetitions(7);
    bench->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    bench->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// The scan alone, over a reading already in memory.
void BM_ScanReminders(benchmark::State& state) {
    const IniSection section(generateLines(state.range(0)));
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    for (auto _ : state) {
        DueScanResult result = scanReminders(section, kPresentKey, locale, collator);
        if (result.dueFound || result.failure || result.pendingLines.size() != section.size()) {
            state.SkipWithError("unexpected scan result");
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScanReminders)->Apply(addMinMax);

// The collator's set-up (ICU's rules for the locale and the check of the
// date shortcut); the program pays it once.
void BM_PendingLineCollatorCreate(benchmark::State& state) {
    for (auto _ : state) {
        const PendingLineCollator collator("en_US");
        benchmark::DoNotOptimize(collator.digitsDecideAfterEqualDates());
    }
}
BENCHMARK(BM_PendingLineCollatorCreate)->Unit(benchmark::kMicrosecond);

// Whole runs over a file of state.range(0) reminders, none of them due:
// read the reminder file once, take the present key, scan. `expected`
// checks each run's result.
template <typename Expected>
void checkNothingDue(benchmark::State& state, const std::string& fileText, Expected expected) {
    const TempReminderFile temp(fileText);
    const ReminderIni reminderIni(temp.path());
    const FixedClock clock(encodeDateTime({2024, 3, 5, 10, 0, 0, 0}));
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    const auto listed = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        DueScanResult result = checkReminderFile(reminderIni, clock, locale, collator);
        if (result.dueFound || result.failure || result.pendingLines.size() != listed ||
            !expected(result)) {
            state.SkipWithError("unexpected scan result");
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_CheckReminderFile(benchmark::State& state) {
    checkNothingDue(
        state, reminderFileOf(generateLines(state.range(0))),
        [](const DueScanResult& result) { return result.pendingLines.repeats.empty(); });
}
BENCHMARK(BM_CheckReminderFile)->Apply(addMinMax);

// A whole run over 1,092 or 100,000 reminders of which 100 are due, spread
// through the file: every pending line, and each due one found for its
// notification in the same pass.
void BM_CheckReminderFileWithDue(benchmark::State& state) {
    const auto total = state.range(0);
    const auto dueCount = state.range(1);
    const auto spacing = total / (dueCount + 1);
    std::vector<std::string> lines = generateLines(total);
    const DateTime past = encodeDateTime({2024, 1, 1, 0, 0, 0, 0});
    for (std::int64_t i = 1; i <= dueCount; ++i) {
        std::string& line = lines[static_cast<std::size_t>(i * spacing)];
        line.replace(0, 14, makeKey(past.addSeconds(static_cast<double>(i))));
    }
    const TempReminderFile temp(reminderFileOf(lines));
    const ReminderIni reminderIni(temp.path());
    const FixedClock clock(encodeDateTime({2024, 3, 5, 10, 0, 0, 0}));
    const LocaleValues locale;
    const PendingLineCollator collator("en_US");
    for (auto _ : state) {
        DueScanResult result = checkReminderFile(reminderIni, clock, locale, collator);
        if (!result.dueFound || result.laterDue.size() + 1 != static_cast<std::size_t>(dueCount) ||
            result.pendingLines.size() != static_cast<std::size_t>(total)) {
            state.SkipWithError("unexpected scan result");
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * total);
}
BENCHMARK(BM_CheckReminderFileWithDue)
    ->Args({1092, 100})
    ->Args({100000, 100})
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });

// A whole run over a file in which every reminder repeats: the rules'
// section read in the same pass, and each listed reminder told how it
// repeats.
void BM_CheckReminderFileAllRepeating(benchmark::State& state) {
    const std::vector<std::string> lines = generateLines(state.range(0));
    std::string file = reminderFileOf(lines);
    file += "[Repeat]\r\n";
    for (const std::string& line : lines) {
        file.append(line, 0, 14).append("=FREQ=WEEKLY\r\n");
    }
    const auto listed = static_cast<std::size_t>(state.range(0));
    checkNothingDue(state, file, [listed](const DueScanResult& result) {
        return result.pendingLines.repeats.size() == listed;
    });
}
BENCHMARK(BM_CheckReminderFileAllRepeating)->Apply(addMinMax);

}  // namespace
}  // namespace memvane

BENCHMARK_MAIN();

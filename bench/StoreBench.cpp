// The cost of the reminder file's operations and of the text encoding, on
// files of 1,092 (the most the Windows listing could hold), 10,000 and
// 100,000 reminders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "store/DateFormat.h"
#include "store/DateTime.h"
#include "store/HtmlEntities.h"
#include "store/IniSection.h"
#include "store/LocaleValues.h"
#include "store/ReminderBook.h"
#include "store/ReminderFileLock.h"
#include "store/ReminderIni.h"

namespace {

namespace fs = std::filesystem;
using memvane::kRemindersSection;
using memvane::ReminderBook;
using memvane::ReminderIni;

// A scratch folder for the benchmark's files, removed at the end.
class ScratchFolder final {
public:
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "memvane-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a scratch folder");
        }
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A reminder file as the program writes it: one section, keys one second
// apart, texts of typical length.
fs::path makeFile(const ScratchFolder& folder, std::int64_t entries) {
    const fs::path file = folder.path() / ("Memvane-" + std::to_string(entries) + ".ini");
    std::string bytes = "[Other]\r\nx=1\r\n[Reminders]\r\n";
    for (std::int64_t i = 0; i < entries; ++i) {
        bytes += std::to_string(20240101000000 + i);
        bytes += "=Call Ann&#13;&#10;Room 4 &#38; 5, reminder number ";
        bytes += std::to_string(i);
        bytes += "\r\n";
    }
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
}

void BM_ReadAllEntries(benchmark::State& state) {
    const ScratchFolder folder;
    const ReminderIni ini(makeFile(folder, state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.ReadAllEntries(kRemindersSection));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadSection(benchmark::State& state) {
    const ScratchFolder folder;
    const ReminderIni ini(makeFile(folder, state.range(0)));
    for (auto _ : state) {
        const memvane::IniSection section = ini.readSection(kRemindersSection);
        benchmark::DoNotOptimize(section.valueOf("20240101000500"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One write of a changed value in place: read, edit, write a temporary file,
// flush it to disk, rename it over the old one.
void BM_WriteEntry(benchmark::State& state) {
    const ScratchFolder folder;
    ReminderIni ini(makeFile(folder, state.range(0)));
    const std::string key = std::to_string(20240101000000 + state.range(0) / 2);
    bool flip = false;
    for (auto _ : state) {
        ini.WriteEntry(kRemindersSection, key, flip ? "Dentist" : "Dentist again");
        flip = !flip;
    }
}

// What the lock adds to every change when no other process holds it: make
// the lock file, lock it, check it is the one under its name, remove it.
// Compare with BM_WriteEntry, which includes it.
void BM_ChangeLock(benchmark::State& state) {
    const ScratchFolder folder;
    const fs::path file = makeFile(folder, 1);
    for (auto _ : state) {
        const memvane::ReminderFileLock lock(file);
        if (lock.state() != memvane::ReminderFileLock::State::Held) {
            state.SkipWithError("the lock was not had");
            break;
        }
    }
}

// The file updates of the reminder window's three commands through the
// reminder book, the lock, the flush to disk and the rename included. Each iteration starts from
// the same file: it is put back, untimed, after each command.
class CommandFile final {
public:
    CommandFile(const ScratchFolder& folder, std::int64_t entries)
        : path_(makeFile(folder, entries)), book_({path_, false}), entries_(entries) {
        std::ifstream in(path_, std::ios::binary);
        original_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ReminderBook& book() { return book_; }
    // A key in the middle of the file, and one that is free.
    std::string takenKey() const { return std::to_string(20240101000000 + entries_ / 2); }
    static std::string unusedKey() { return "20300101120000"; }
    void restore(benchmark::State& state) {
        state.PauseTiming();
        std::ofstream(path_, std::ios::binary | std::ios::trunc)
            .write(original_.data(), static_cast<std::streamsize>(original_.size()));
        state.ResumeTiming();
    }

private:
    fs::path path_;
    ReminderBook book_;
    std::int64_t entries_;
    std::string original_;
};

// "Add Reminder": the free second found in the reading under the lock,
// then the new line written after the last one.
void BM_AddReminder(benchmark::State& state) {
    const ScratchFolder folder;
    CommandFile file(folder, state.range(0));
    for (auto _ : state) {
        if (file.book().add(CommandFile::unusedKey(), "Call Ann&#13;&#10;Room 4 &#38; 5") !=
            CommandFile::unusedKey()) {
            state.SkipWithError("the free key is taken");
        }
        file.restore(state);
    }
}

// "Delete Reminder": the shown entry removed.
void BM_DeleteReminder(benchmark::State& state) {
    const ScratchFolder folder;
    CommandFile file(folder, state.range(0));
    const std::string key = file.takenKey();
    for (auto _ : state) {
        file.book().dismiss({key}, key);
        file.restore(state);
    }
}

// "Remind Me Later": the free second found in the reading under the lock,
// then the shown entry replaced by the new one in a single rewrite.
void BM_RemindMeLater(benchmark::State& state) {
    const ScratchFolder folder;
    CommandFile file(folder, state.range(0));
    const std::string key = file.takenKey();
    for (auto _ : state) {
        if (file.book().refile({key}, CommandFile::unusedKey(),
                               "Call Ann later&#13;&#10;Room 4 &#38; 5") !=
            CommandFile::unusedKey()) {
            state.SkipWithError("the free key is taken");
        }
        file.restore(state);
    }
}

// The list date of one reminder: the general formatter and the due check's.
void BM_FormatDateTimeList(benchmark::State& state) {
    const memvane::LocaleValues locale;
    auto value = memvane::DateTime::fromDays(45356.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::formatDateTime(memvane::kListDateFormat, value, locale));
        value = value.addSeconds(433.0);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatListDate(benchmark::State& state) {
    const memvane::LocaleValues locale;
    auto value = memvane::DateTime::fromDays(45356.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::formatListDate(value, locale));
        value = value.addSeconds(433.0);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FormatCaptionDate(benchmark::State& state) {
    const memvane::LocaleValues locale;
    auto value = memvane::DateTime::fromDays(45356.5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            memvane::formatDateTime(memvane::kCaptionDateFormat, value, locale));
        value = value.addSeconds(433.0);
    }
    state.SetItemsProcessed(state.iterations());
}

std::string sampleText(std::int64_t bytes) {
    std::string text;
    for (std::int64_t i = 0; i < bytes; ++i) {
        text += static_cast<char>(i % 7 == 0 ? '\n' : ' ' + i % 200);
    }
    return text;
}

void BM_Encode(benchmark::State& state) {
    const std::string text = sampleText(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::HTMLentitiesEncode(text));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Decode(benchmark::State& state) {
    const std::string encoded = memvane::HTMLentitiesEncode(sampleText(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::HTMLentitiesDecode(encoded));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

// Five repetitions with their minimum and maximum: the flush to disk varies.
void commandRuns(benchmark::internal::Benchmark* bench) {
    bench->Arg(1092)->Arg(10000)->Unit(benchmark::kMicrosecond)->Repetitions(5);
    bench->ComputeStatistics(
        "min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
    bench->ComputeStatistics(
        "max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace

BENCHMARK(BM_ReadAllEntries)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSection)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteEntry)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChangeLock)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_AddReminder)->Apply(commandRuns);
BENCHMARK(BM_DeleteReminder)->Apply(commandRuns);
BENCHMARK(BM_RemindMeLater)->Apply(commandRuns);
BENCHMARK(BM_FormatDateTimeList);
BENCHMARK(BM_FormatListDate);
BENCHMARK(BM_FormatCaptionDate);
BENCHMARK(BM_Encode)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Decode)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();

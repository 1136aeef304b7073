// The cost of the reminder file's operations and of the text encoding, on
// files of 1,092 (the most the Windows listing could hold), 10,000 and
// 100,000 reminders.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "store/HtmlEntities.h"
#include "store/ReminderIni.h"

namespace {

namespace fs = std::filesystem;
using memvane::kRemindersSection;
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

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// A reminder file as the program writes it: one section, keys one second
// apart, texts of typical length.
fs::path MakeFile(const ScratchFolder& folder, std::int64_t entries) {
    const fs::path file = folder.Path() / ("Memvane-" + std::to_string(entries) + ".ini");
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
    const ReminderIni ini(MakeFile(folder, state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.ReadAllEntries(kRemindersSection));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_ReadSection(benchmark::State& state) {
    const ScratchFolder folder;
    const ReminderIni ini(MakeFile(folder, state.range(0)));
    for (auto _ : state) {
        const memvane::IniSection section = ini.ReadSection(kRemindersSection);
        benchmark::DoNotOptimize(section.ValueOf("20240101000500"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One write of a changed value in place: read, edit, write a temporary file,
// flush it to disk, rename it over the old one.
void BM_WriteEntry(benchmark::State& state) {
    const ScratchFolder folder;
    ReminderIni ini(MakeFile(folder, state.range(0)));
    const std::string key = std::to_string(20240101000000 + state.range(0) / 2);
    bool flip = false;
    for (auto _ : state) {
        ini.WriteEntry(kRemindersSection, key, flip ? "Dentist" : "Dentist again");
        flip = !flip;
    }
}

std::string SampleText(std::int64_t bytes) {
    std::string text;
    for (std::int64_t i = 0; i < bytes; ++i) {
        text += static_cast<char>(i % 7 == 0 ? '\n' : ' ' + i % 200);
    }
    return text;
}

void BM_Encode(benchmark::State& state) {
    const std::string text = SampleText(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::HTMLentitiesEncode(text));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_Decode(benchmark::State& state) {
    const std::string encoded = memvane::HTMLentitiesEncode(SampleText(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memvane::HTMLentitiesDecode(encoded));
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_ReadAllEntries)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadSection)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteEntry)->Arg(1092)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Encode)->Arg(1000)->Arg(100000);
BENCHMARK(BM_Decode)->Arg(1000)->Arg(100000);

BENCHMARK_MAIN();

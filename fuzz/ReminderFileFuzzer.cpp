// The reminder file's reader and its three changes on arbitrary file bytes.
//
// Input: the file's bytes, followed by the bytes that choose the operation,
// its keys and its value (taken from the end of the input, so a plain INI
// file is a useful input as it stands). Each run:
//   1. reads section "Reminders" and runs the due check's scan over it: the
//      scan may fail only with a conversion error;
//   2. applies WriteEntry, DeleteEntry or the reminder book's refile (the
//      edits behind them) with a key taken from the file, a reminder key, the same key in
//      another letter case, or a short hand-made key, and an encoded value;
//   3. compares the result byte for byte with an independent model of the
//      edit (every line it does not name keeps its bytes), and reads the
//      section again: the edited entry is there or gone as the edit says,
//      every other key keeps its value.
// The edits run on the bytes in memory: ReminderIni reads the file,
// applies exactly these edits and replaces the file with the result.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/EConvertError.h"
#include "store/HtmlEntities.h"
#include "store/IniDocument.h"
#include "store/IniSection.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace {

using memvane::kRemindersSection;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "ReminderFileFuzzer: %s\n", what);
    std::abort();
}

void expect(bool condition, const char* what) {
    if (!condition) {
        fail(what);
    }
}

// --- An independent model of the file's lines and of the three edits. ---

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\x1A';
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

struct ModelLine {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
    bool isSection = false;
    bool isEntry = false;
    std::string_view name;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::vector<ModelLine> splitLines(std::string_view bytes) {
    std::vector<ModelLine> lines;
    std::size_t pos = bytes.substr(0, 3) == kByteOrderMark ? 3 : 0;
    while (pos < bytes.size()) {
        ModelLine line{pos, pos, pos, false, false, {}};
        std::size_t i = pos;
        while (i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n') {
            ++i;
        }
        line.contentEnd = i;
        if (i < bytes.size()) {
            i += (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ? 2 : 1;
        }
        line.end = pos = i;
        const std::string_view text = trim(bytes.substr(line.begin, line.contentEnd - line.begin));
        if (!text.empty() && text.front() == '[') {
            const std::size_t close = text.rfind(']');
            if (close != std::string_view::npos) {
                line.isSection = true;
                line.name = text.substr(1, close - 1);
            }
        } else if (!text.empty() && text.front() != ';') {
            const std::size_t equals = text.find('=');
            if (equals != std::string_view::npos && !trim(text.substr(0, equals)).empty()) {
                line.isEntry = true;
                line.name = trim(text.substr(0, equals));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

// The first section "Reminders": its header's index and its entry lines.
struct ModelSection {
    bool found = false;
    std::size_t header = 0;
    std::vector<std::size_t> entries;
};

ModelSection findSection(const std::vector<ModelLine>& lines) {
    ModelSection section;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].isSection) {
            if (section.found) {
                break;
            }
            if (sameName(lines[i].name, kRemindersSection)) {
                section.found = true;
                section.header = i;
            }
        } else if (lines[i].isEntry && section.found) {
            section.entries.push_back(i);
        }
    }
    return section;
}

const ModelLine* firstLineOf(const std::vector<ModelLine>& lines, const ModelSection& section,
                             std::string_view key) {
    for (const std::size_t i : section.entries) {
        if (sameName(lines[i].name, key)) {
            return &lines[i];
        }
    }
    return nullptr;
}

std::string modelDelete(const std::string& bytes, std::string_view key) {
    const std::vector<ModelLine> lines = splitLines(bytes);
    const ModelLine* line = firstLineOf(lines, findSection(lines), key);
    if (line == nullptr) {
        return bytes;
    }
    return bytes.substr(0, line->begin) + bytes.substr(line->end);
}

std::string modelWrite(const std::string& bytes, std::string_view key, std::string_view value) {
    const std::vector<ModelLine> lines = splitLines(bytes);
    const ModelSection section = findSection(lines);
    const std::string entry = std::string(key) + "=" + std::string(value) + "\r\n";
    if (const ModelLine* line = firstLineOf(lines, section, key)) {
        return bytes.substr(0, line->begin) + entry + bytes.substr(line->end);
    }
    if (section.found) {
        const ModelLine& last =
            lines[section.entries.empty() ? section.header : section.entries.back()];
        const std::string lineEnd = last.contentEnd == last.end ? "\r\n" : "";
        return bytes.substr(0, last.end) + lineEnd + entry + bytes.substr(last.end);
    }
    std::string result = bytes;
    if (!result.empty() && result != kByteOrderMark && result.back() != '\n' &&
        result.back() != '\r') {
        result += "\r\n";
    }
    return result + "[" + std::string(kRemindersSection) + "]\r\n" + entry;
}

// --- Choosing the operation. ---

std::vector<std::string> namesOf(const memvane::IniSection& section) {
    std::vector<std::string> names;
    for (const std::string& line : section.lines()) {
        names.push_back(line.substr(0, line.find('=')));
    }
    return names;
}

// A key that reads back as itself in a line "key=value": not empty, no line
// end, no "=", no blank at either end, not taken for a comment or a header.
bool isUsableKey(std::string_view key) {
    return !key.empty() && key.find_first_of("\r\n=") == std::string_view::npos &&
           trim(key) == key && key.front() != ';' && key.front() != '[';
}

std::string chooseKey(FuzzedDataProvider& input, const std::vector<std::string>& names) {
    switch (input.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            if (!names.empty()) {
                return names[input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
            }
            break;
        case 1:
            if (!names.empty()) {
                std::string key =
                    names[input.ConsumeIntegralInRange<std::size_t>(0, names.size() - 1)];
                for (char& c : key) {
                    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
                        c = static_cast<char>(c ^ 0x20);
                    }
                }
                return key;
            }
            break;
        case 2: {
            std::string key;
            const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 16);
            for (std::size_t i = 0; i < length; ++i) {
                key += static_cast<char>(input.ConsumeIntegral<unsigned char>());
            }
            if (isUsableKey(key)) {
                return key;
            }
            break;
        }
        default:
            break;
    }
    std::string key = std::to_string(
        input.ConsumeIntegralInRange<std::uint64_t>(10000000000000ULL, 99999999999999ULL));
    return key;
}

// A value as the reminder window writes it: encoded, no blank at either end.
std::string chooseValue(FuzzedDataProvider& input) {
    std::string text;
    const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(0, 24);
    for (std::size_t i = 0; i < length; ++i) {
        text += static_cast<char>(input.ConsumeIntegral<unsigned char>());
    }
    return std::string(trim(memvane::HTMLentitiesEncode(text)));
}

void checkScan(const memvane::IniSection& section) {
    static const memvane::PendingLineCollator collator("en_US");
    static const memvane::LocaleValues locale;
    const memvane::DueScanResult result =
        memvane::scanReminders(section, "20240601120000", locale, collator);
    // Strictly ascending by plain ICU: in order, and no two lines equal.
    const std::vector<std::string>& pending = result.pendingLines.lines;
    expect(result.pendingLines.keys.size() == pending.size(), "a pending line without its key");
    for (std::size_t i = 1; i < pending.size(); ++i) {
        expect(collator.compareWithIcu(memvane::PendingLineCollator::toUtf8(pending[i - 1]),
                                       memvane::PendingLineCollator::toUtf8(pending[i])) < 0,
               "pending lines out of order or equal");
    }
    expect(pending.size() <= section.size(), "more pending lines than entries");
    if (!result.failure) {
        expect(result.currentReminderKey.has_value() == !section.lines().empty(),
               "a scan without failure did not set the key");
        return;
    }
    try {
        std::rethrow_exception(result.failure);
    } catch (const memvane::EConvertError&) {
    } catch (...) {
        fail("the scan failed with something other than a conversion error");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The operation's choices come from the end, the file is the rest.
    const int operation = input.ConsumeIntegralInRange<int>(0, 2);
    const std::size_t choiceBytes = input.ConsumeIntegralInRange<std::size_t>(0, 64);
    std::vector<std::uint8_t> choiceData;
    while (choiceData.size() < choiceBytes && input.remaining_bytes() > 0) {
        choiceData.push_back(input.ConsumeIntegral<std::uint8_t>());
    }
    const std::string before = input.ConsumeRemainingBytesAsString();
    FuzzedDataProvider choices(choiceData.data(), choiceData.size());

    const memvane::IniSection sectionBefore =
        memvane::IniDocument(before).readSection(kRemindersSection);
    checkScan(sectionBefore);
    const std::vector<std::string> names = namesOf(sectionBefore);

    memvane::IniDocument document(before);
    std::string expected;
    std::string deletedKey;
    std::string writtenKey;
    std::string value;
    bool changed = false;
    switch (operation) {
        case 0:
            writtenKey = chooseKey(choices, names);
            value = chooseValue(choices);
            changed = document.setKey(kRemindersSection, writtenKey, value);
            expected = modelWrite(before, writtenKey, value);
            break;
        case 1:
            deletedKey = chooseKey(choices, names);
            changed = document.deleteKey(kRemindersSection, deletedKey);
            expected = modelDelete(before, deletedKey);
            break;
        default: {
            deletedKey = chooseKey(choices, names);
            writtenKey = chooseKey(choices, names);
            value = chooseValue(choices);
            // What the book's refile does in its one replacement of the file.
            const bool deleted = document.deleteKey(kRemindersSection, deletedKey);
            changed = document.setKey(kRemindersSection, writtenKey, value) || deleted;
            expected = modelWrite(modelDelete(before, deletedKey), writtenKey, value);
            break;
        }
    }
    const std::string& after = document.bytes();
    expect(after == expected, "the edit changed other bytes than the model's");
    // A replacement may delete a line and add it back where it stood; only
    // a real change must be reported as one.
    expect(operation == 2 ? (changed || after == before) : changed == (after != before),
           "the edit misreported whether it changed the file");

    // Read back: the edited entry is there or gone, every other key keeps
    // its value.
    const memvane::IniSection sectionAfter =
        memvane::IniDocument(after).readSection(kRemindersSection);
    const std::vector<std::string> namesAfter = namesOf(sectionAfter);
    std::vector<std::string> expectedNames = names;
    if (!deletedKey.empty()) {
        for (auto it = expectedNames.begin(); it != expectedNames.end(); ++it) {
            if (sameName(*it, deletedKey)) {
                expectedNames.erase(it);
                break;
            }
        }
    }
    if (!writtenKey.empty()) {
        expect(sectionAfter.valueOf(writtenKey, "\x01missing") == value,
               "the written value does not read back");
        // An existing key's first line is rewritten with the key as given.
        const auto same =
            std::find_if(expectedNames.begin(), expectedNames.end(),
                         [&](const std::string& name) { return sameName(name, writtenKey); });
        if (same == expectedNames.end()) {
            expectedNames.push_back(writtenKey);
        } else {
            *same = writtenKey;
        }
    }
    expect(namesAfter == expectedNames, "the section lists other keys than expected");
    for (const std::string& name : names) {
        if (!sameName(name, deletedKey) && !sameName(name, writtenKey)) {
            expect(sectionAfter.valueOf(name) == sectionBefore.valueOf(name),
                   "an untouched key changed its value");
        }
    }
    return 0;
}

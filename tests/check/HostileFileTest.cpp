#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ManualClock.h"
#include "TempDir.h"
#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/AtomicFile.h"
#include "store/DateTime.h"
#include "store/EConvertError.h"
#include "store/EIniFileException.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;
using namespace std::string_literals;

// 5 March 2024, 10:00:00: the present key is 20240305100000.
const DateTime kNow = encodeDateTime({2024, 3, 5, 10, 0, 0, 0});
constexpr std::string_view kNewKey = "20240309090000";
constexpr std::size_t kMegabyte = std::size_t{1} << 20;

// What a path is before and after a test, without reading a large file whole.
struct Snapshot {
    fs::file_type type = fs::file_type::none;
    std::uintmax_t size = 0;
    std::string head;

    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

Snapshot takeSnapshot(const fs::path& path) {
    Snapshot snapshot;
    snapshot.type = fs::symlink_status(path).type();
    if (snapshot.type == fs::file_type::regular) {
        snapshot.size = fs::file_size(path);
        std::ifstream in(path, std::ios::binary);
        snapshot.head.resize(4096);
        in.read(snapshot.head.data(), static_cast<std::streamsize>(snapshot.head.size()));
        snapshot.head.resize(static_cast<std::size_t>(in.gcount()));
    }
    return snapshot;
}

std::string conversionMessage(const std::exception_ptr& failure) {
    if (!failure) {
        return {};
    }
    try {
        std::rethrow_exception(failure);
    } catch (const EConvertError& error) {
        return error.what();
    } catch (...) {
        return "not a conversion error";
    }
}

// Makes the hostile thing under the path; false when it cannot be made here.
using Maker = std::function<bool(const fs::path&)>;

Maker exactBytes(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& path) {
        testing::writeFileBytes(path, bytes);
        return true;
    };
}

// A valid start, then zero bytes up to the size (a sparse file: no disk used).
Maker sparse(std::string head, std::uintmax_t size) {
    return [head = std::move(head), size](const fs::path& path) {
        testing::writeFileBytes(path, head);
        fs::resize_file(path, size);
        return true;
    };
}

// A file of exactly the size: the entries, then one comment line as filler.
// Made only when the test runs, not when the table is listed.
Maker padded(std::string entries, std::size_t size) {
    return [entries = std::move(entries), size](const fs::path& path) {
        std::string bytes = entries + ";";
        bytes += std::string(size - bytes.size() - 2, 'x') + "\r\n";
        testing::writeFileBytes(path, bytes);
        return true;
    };
}

// Stands for ten megabytes of "a" in the table, so that listing the tests
// builds no large text.
constexpr std::string_view kTenMegabytesMark = "<10 MB of a>";

std::string expand(std::string text) {
    const std::size_t mark = text.find(kTenMegabytesMark);
    if (mark != std::string::npos) {
        text.replace(mark, kTenMegabytesMark.size(), 10 * kMegabyte, 'a');
    }
    return text;
}

Maker expandedBytes(std::string bytes) {
    return [bytes = std::move(bytes)](const fs::path& path) {
        testing::writeFileBytes(path, expand(bytes));
        return true;
    };
}

// A field left out of a row takes its default: no present reminder, nothing
// due, no pending lines, no conversion error.
struct HostileCase {
    const char* name = "";
    Maker make;
    std::optional<std::string> currentReminderKey = std::nullopt;
    bool dueFound = false;
    Lines pendingLines = {};
    std::string failure = {};  // the conversion error's message, empty when none
    // A write goes in after every entry; otherwise it raises, a delete does
    // nothing and the path stays as it was.
    bool writable = false;
};

void PrintTo(const HostileCase& c, std::ostream* out) {
    *out << c.name;
}

const std::string kHeader = "[Reminders]\r\n";
const std::string kDentist = "20240306090000=Dentist\r\n";

std::vector<HostileCase> cases() {
    return {
        {.name = "HundredMegabyteFile",
         .make = sparse(kHeader + "20240301090000=Early\r\n", 100 * kMegabyte),
         .writable = false},
        {.name = "FileOneByteOverTheLimit",
         .make = padded(kHeader + kDentist, AtomicFile::kMaxSize + 1),
         .writable = false},
        {.name = "TenMegabyteLine",
         .make = expandedBytes(kHeader + "20240306090000=" + std::string(kTenMegabytesMark) +
                               "\r\n20240307090000=Next\r\n"),
         .currentReminderKey = "20240307090000",
         .pendingLines = {"2024-03-06 09:00:00 am=" + std::string(kTenMegabytesMark),
                          "2024-03-07 09:00:00 am=Next"},
         .writable = true},
        {.name = "NulBytes",
         .make = exactBytes(kHeader +
                            "20240306090000=Den\0tist\r\n\0\0\0\r\n20240307090000\0=Odd\r\n"s),
         .currentReminderKey = "20240307090000",
         .pendingLines = {"2024-03-06 09:00:00 am=Den\0tist"s, "2024-03-07 09:00:00 am="},
         .writable = true},
        {.name = "SectionTwice",
         .make = exactBytes(kHeader + kDentist + kHeader + "20240301090000=Second section\r\n"),
         .currentReminderKey = "20240306090000",
         .pendingLines = {"2024-03-06 09:00:00 am=Dentist"},
         .writable = true},
        {.name = "KeyOf13Digits",
         .make = exactBytes(kHeader + kDentist + "2024030709000=Short\r\n" + kDentist),
         .currentReminderKey = "2024030709000=",
         .pendingLines = {"2024-03-06 09:00:00 am=Dentist"},
         .failure = "'0=' is not a valid integer value",
         .writable = true},
        {.name = "KeyOf15Digits",
         .make = exactBytes(kHeader + "202403060900001=Long\r\n"),
         .currentReminderKey = "20240306090000",
         .pendingLines = {"2024-03-06 09:00:00 am="},
         .writable = true},
        {.name = "RepeatedKey",
         .make = exactBytes(kHeader + "20240306090000=First\r\n20240307090000=Other\r\n"
                                      "20240306090000=Second\r\n"),
         .currentReminderKey = "20240306090000",
         .pendingLines = {"2024-03-06 09:00:00 am=First", "2024-03-07 09:00:00 am=Other"},
         .writable = true},
        {.name = "BrokenReferences",
         .make = exactBytes(kHeader + "20240306090000=&#\r\n20240306090001=&#;\r\n"
                                      "20240306090002=&#99999;\r\n20240306090003=ends in &#1\r\n"),
         .currentReminderKey = "20240306090003",
         .pendingLines = {"2024-03-06 09:00:00 am=&#", "2024-03-06 09:00:01 am=&#;",
                          "2024-03-06 09:00:02 am=&#99999;", "2024-03-06 09:00:03 am=ends in &#1"},
         .writable = true},
        {.name = "ReferenceThatIsNoNumber",
         .make =
             exactBytes(kHeader + kDentist + "20240307090000=&#ab;\r\n20240308090000=After\r\n"),
         .currentReminderKey = "20240307090000",
         .pendingLines = {"2024-03-06 09:00:00 am=Dentist"},
         .failure = "'ab' is not a valid integer value",
         .writable = true},
        {.name = "CrAloneEndsLines",
         .make = exactBytes("[Reminders]\r20240306090000=Dentist\r20240301090000=Due\r"),
         .currentReminderKey = "20240301090000",
         .dueFound = true,
         .pendingLines = {"2024-03-01 09:00:00 am=Due", "2024-03-06 09:00:00 am=Dentist"},
         .writable = true},
        {.name = "OneBadLineAfterTheDueEntry",
         .make = exactBytes(kHeader + "20240301090000=Due\r\n20240131ab0000=Bad\r\n"),
         .currentReminderKey = "20240301090000",
         .dueFound = true,
         .pendingLines = {"2024-03-01 09:00:00 am=Due"},
         .writable = true},
        {.name = "OneBadLineBeforeTheDueEntry",
         .make = exactBytes(kHeader + kDentist + "20240131ab0000=Bad\r\n20240301090000=Due\r\n"),
         .currentReminderKey = "20240131ab0000",
         .pendingLines = {"2024-03-06 09:00:00 am=Dentist"},
         .failure = "'ab' is not a valid integer value",
         .writable = true},
        {.name = "InvalidDateBeforeTheDueEntry",
         .make = exactBytes(kHeader + kDentist + "20241301120000=Bad\r\n20240301090000=Due\r\n"),
         .currentReminderKey = "20241301120000",
         .pendingLines = {"2024-03-06 09:00:00 am=Dentist"},
         .failure = "''2024/13/1 12:0:0.0'' is not a valid date and time",
         .writable = true},
        {.name = "Folder",
         .make = [](const fs::path& p) { return fs::create_directory(p); },
         .writable = false},
        {.name = "Fifo",
         .make = [](const fs::path& p) { return ::mkfifo(p.c_str(), 0644) == 0; },
         .writable = false},
        {.name = "LinkToDevZero",
         .make =
             [](const fs::path& p) {
                 fs::create_symlink("/dev/zero", p);
                 return true;
             },
         .writable = false},
    };
}

class HostileFileTest : public ::testing::TestWithParam<HostileCase> {
protected:
    testing::TempDir dir_;
    testing::ManualClock clock_{kNow};
    LocaleValues locale_;
    PendingLineCollator collator_{"en_US"};
};

// The due check reads the file without a crash, a hang or a large
// allocation, and finds what the table says; a write then goes in after
// every entry, or, where the file must not be replaced, raises and leaves
// the path as it was.
TEST_P(HostileFileTest, DueCheckAndWrite) {
    const HostileCase& c = GetParam();
    const fs::path file = dir_.filePath("Memvane.ini");
    if (!c.make(file)) {
        GTEST_SKIP() << "cannot make it here";
    }
    const Snapshot before = takeSnapshot(file);
    ReminderIni ini(file);

    const DueScanResult result = checkReminderFile(ini, clock_, locale_, collator_);
    EXPECT_EQ(result.currentReminderKey, c.currentReminderKey);
    EXPECT_EQ(result.dueFound, c.dueFound);
    Lines expectedLines;
    for (const std::string& line : c.pendingLines) {
        expectedLines.push_back(expand(line));
    }
    EXPECT_EQ(result.pendingLines.lines, expectedLines);
    EXPECT_EQ(conversionMessage(result.failure), c.failure);
    // A regular file over the limit is not read, and the user is told why.
    std::error_code noSize;
    const bool tooLarge =
        fs::is_regular_file(file, noSize) && fs::file_size(file, noSize) > AtomicFile::kMaxSize;
    EXPECT_EQ(result.fileStatus == FileReadStatus::TooLarge, tooLarge);

    const Lines entries = ini.ReadAllEntries(kRemindersSection);
    if (c.writable) {
        ini.WriteEntry(kRemindersSection, kNewKey, "New");
        Lines expected = entries;
        expected.push_back(std::string(kNewKey) + "=New");
        EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), expected);
    } else {
        EXPECT_TRUE(entries.empty());
        try {
            ini.WriteEntry(kRemindersSection, kNewKey, "New");
            ADD_FAILURE() << "the write did not raise";
        } catch (const EIniFileException& error) {
            if (tooLarge) {
                EXPECT_EQ(error.what(), "Unable to read " + file.string() +
                                            ": the reminder file is larger than 16 MiB and is "
                                            "left untouched");
            } else {
                // And why, after the path.
                EXPECT_TRUE(std::string_view(error.what())
                                .starts_with("Unable to write to " + file.string() + ": "))
                    << error.what();
            }
        }
        ini.DeleteEntry(kRemindersSection, "20240301090000");
        ini.DeleteEntry(kRemindersSection, "20240306090000");
        EXPECT_EQ(takeSnapshot(file), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path()), fs::directory_iterator()), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, HostileFileTest, ::testing::ValuesIn(cases()),
                         [](const auto& row) { return std::string(row.param.name); });

// A file of exactly the size limit is read and can shrink, but a change that
// would take it over the limit is refused: the program never writes a file
// that it could not read back.
TEST(FileSizeLimit, FileAtTheLimitIsReadAndNeverGrowsBeyondIt) {
    const testing::TempDir dir;
    const fs::path file = dir.filePath("Memvane.ini");
    ASSERT_TRUE(padded(kHeader + kDentist, AtomicFile::kMaxSize)(file));
    ReminderIni ini(file);
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), Lines{"20240306090000=Dentist"});

    EXPECT_THROW(ini.WriteEntry(kRemindersSection, kNewKey, "New"), EIniFileException);
    EXPECT_EQ(fs::file_size(file), AtomicFile::kMaxSize);

    ini.DeleteEntry(kRemindersSection, "20240306090000");
    EXPECT_EQ(fs::file_size(file), AtomicFile::kMaxSize - kDentist.size());
    ini.WriteEntry(kRemindersSection, kNewKey, "New");
    EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), Lines{std::string(kNewKey) + "=New"});
}

// Random bytes, with and without line ends among them: the due check fails
// at most with a conversion error, and a write keeps every entry there was.
TEST(RandomBytes, DueCheckFailsOnlyWithAConversionErrorAndWritesKeepEntries) {
    const PendingLineCollator collator("en_US");
    const testing::ManualClock clock(kNow);
    std::mt19937 random(8);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::string bytes(64 * 1024, '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random());
        }
        if (round % 2 == 1) {
            // Lines of a few dozen bytes, some of them in the section.
            for (std::size_t i = 0; i < bytes.size(); i += 1 + random() % 60) {
                bytes[i] = '\n';
            }
            bytes.insert(0, kHeader);
        }
        const testing::TempDir dir;
        const fs::path file = dir.filePath("Memvane.ini");
        testing::writeFileBytes(file, bytes);
        ReminderIni ini(file);
        const DueScanResult result = checkReminderFile(ini, clock, LocaleValues(), collator);
        EXPECT_NE(conversionMessage(result.failure), "not a conversion error");

        const Lines entries = ini.ReadAllEntries(kRemindersSection);
        ini.WriteEntry(kRemindersSection, kNewKey, "New");
        Lines expected = entries;
        expected.push_back(std::string(kNewKey) + "=New");
        EXPECT_EQ(ini.ReadAllEntries(kRemindersSection), expected);
    }
}

}  // namespace
}  // namespace memvane

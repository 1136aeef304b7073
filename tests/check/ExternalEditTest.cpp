/*
 * Runs the due check twice through one ReminderIni, with the file changed on disk between the
 * runs, and compares the second result with a table row. Each row supplies the new bytes and the
 * expected outcome, and is tried with both ways of replacing the file. The clock stands still, so
 * a different result can only come from the edit.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ManualClock.h"
#include "TempDir.h"
#include "check/DueScan.h"
#include "check/PendingLineCollator.h"
#include "store/DateTime.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Not in time order: at the fixture's clock only the second entry, 1 March, is due, while those of
// 6 and 7 March lie ahead.
const std::string kBefore =
    "[Reminders]\r\n20240306090000=Dentist\r\n20240301090000=Due\r\n20240307090000=Later\r\n";

// How another program puts its version of the file in place.
void rewrite(const fs::path& file, const std::string& bytes) {
    testing::writeFileBytes(file, bytes);
}

// The temporary file sits in the same folder because a rename cannot cross file systems. The
// rename replaces the target with a different file, so a handle kept open on the old one would
// still show the old bytes.
void writeAndRename(const fs::path& file, const std::string& bytes) {
    const fs::path other = file.parent_path() / "Memvane.ini~";
    testing::writeFileBytes(other, bytes);
    fs::rename(other, file);
}

struct EditCase {
    const char* name;
    std::string after;
    // The due entry's key, or with none due the last key in the file: DueReminderRemoved expects
    // 20240307090000 with dueFound false. Empty when the file has no entries.
    std::optional<std::string> currentReminderKey;
    bool dueFound;
    // In time order, whatever the order in the file, and including entries not yet due.
    Lines pendingLines;
};

void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

class ExternalEditTest : public ::testing::TestWithParam<EditCase> {
protected:
    testing::TempDir dir_;
    // 5 March 2024, 10:00:00.
    testing::ManualClock clock_{encodeDateTime({2024, 3, 5, 10, 0, 0, 0})};
    LocaleValues locale_;
    PendingLineCollator collator_{"en_US"};
};

// Nothing of the file is kept between two due checks: what another program
// added, changed or removed in between is what the next check sees, whether
// it rewrote the file in place or renamed a new one over it.
TEST_P(ExternalEditTest, NextDueCheckSeesTheEdit) {
    const EditCase& c = GetParam();
    const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> ways = {
        {"in place", [&](const fs::path& file) { rewrite(file, c.after); }},
        {"renamed over", [&](const fs::path& file) { writeAndRename(file, c.after); }},
    };
    for (const auto& [way, edit] : ways) {
        SCOPED_TRACE(way);
        const fs::path file = dir_.filePath("Memvane.ini");
        // Puts the starting text back, since the previous way left its edit in the file.
        testing::writeFileBytes(file, kBefore);
        const ReminderIni ini(file);

        // This check must come before the edit: it gives the same ini object a chance to hold on
        // to old content, which the second check would then expose.
        const DueScanResult first = checkReminderFile(ini, clock_, locale_, collator_);
        EXPECT_EQ(first.currentReminderKey, "20240301090000");
        EXPECT_TRUE(first.dueFound);

        edit(file);
        const DueScanResult next = checkReminderFile(ini, clock_, locale_, collator_);
        EXPECT_EQ(next.currentReminderKey, c.currentReminderKey);
        EXPECT_EQ(next.dueFound, c.dueFound);
        EXPECT_EQ(next.pendingLines.lines, c.pendingLines);
        EXPECT_FALSE(next.failure);
    }
}

// The row name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ExternalEditTest,
    ::testing::Values(
        EditCase{"DueReminderAddedBeforeTheOther",
                 "[Reminders]\r\n20240229080000=Added\r\n20240306090000=Dentist\r\n"
                 "20240301090000=Due\r\n20240307090000=Later\r\n",
                 "20240229080000", true,
                 Lines{"2024-02-29 08:00:00 am=Added", "2024-03-01 09:00:00 am=Due",
                       "2024-03-06 09:00:00 am=Dentist", "2024-03-07 09:00:00 am=Later"}},
        EditCase{"TextChanged",
                 "[Reminders]\r\n20240306090000=Dentist at 10\r\n20240301090000=Due\r\n"
                 "20240307090000=Later\r\n",
                 "20240301090000", true,
                 Lines{"2024-03-01 09:00:00 am=Due", "2024-03-06 09:00:00 am=Dentist at 10",
                       "2024-03-07 09:00:00 am=Later"}},
        EditCase{"DueReminderRemoved",
                 "[Reminders]\r\n20240306090000=Dentist\r\n20240307090000=Later\r\n",
                 "20240307090000", false,
                 Lines{"2024-03-06 09:00:00 am=Dentist", "2024-03-07 09:00:00 am=Later"}},
        EditCase{"FileEmptied", "", std::nullopt, false, Lines{}}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

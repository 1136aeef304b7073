#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "store/IniSection.h"

namespace memvane {

inline constexpr std::string_view kRemindersSection = "Reminders";

// The reminder file: a Windows private-profile (INI) file. Holds only its
// path; every operation reads or replaces the file itself.
class ReminderIni final {
public:
    // Touches no file.
    explicit ReminderIni(std::filesystem::path filePath);

    const std::filesystem::path& FileName() const { return filePath_; }

    // One "key=value" line per entry of the section, in file order. A
    // missing file or section gives no lines, and so does a path that is no
    // regular file or a file that cannot be read whole or is larger than
    // AtomicFile::kMaxSize. Never raises.
    std::vector<std::string> ReadAllEntries(std::string_view section) const;
    // The same reading with its value lookups. Never raises.
    IniSection ReadSection(std::string_view section) const;
    // The value under the key, or the default. Never raises.
    std::string ReadEntry(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;

    // Changes the key's line in place, or adds it after the section's last
    // entry, or adds the section at the end, or creates the file. Raises
    // EIniFileException "Unable to write to <path>" when the file cannot be
    // replaced, also when an existing file could not be read whole or the
    // file would grow beyond AtomicFile::kMaxSize; the file is then as it
    // was.
    void WriteEntry(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's first line; the section header stays. Never reports
    // a failure: a key that cannot be removed stays in the file.
    void DeleteEntry(std::string_view section, std::string_view key) noexcept;
    // Deletes oldKey and writes value under newKey in one replacement of the
    // file: when it raises, the file is as it was.
    void ReplaceEntry(std::string_view section, std::string_view oldKey, std::string_view newKey,
                      std::string_view value);

private:
    std::filesystem::path filePath_;
};

}  // namespace memvane

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace memvane {

inline constexpr std::string_view kRemindersSection = "Reminders";

// One reading of a section: its entries as "key=value" lines in file order,
// and the value lookups that the Windows profile functions would answer from
// the same file (a repeated key answers with its first value).
class IniSection {
public:
    IniSection() = default;
    explicit IniSection(std::vector<std::string> lines);

    const std::vector<std::string>& Lines() const { return lines_; }
    std::string ValueOf(std::string_view key, std::string_view defaultValue = {}) const;
    bool Contains(std::string_view key) const;

private:
    std::vector<std::string> lines_;
};

// The reminder file: a Windows private-profile (INI) file. Holds only its
// path; every operation reads or replaces the file itself.
class ReminderIni {
public:
    explicit ReminderIni(std::filesystem::path filePath);

    const std::filesystem::path& FileName() const { return filePath_; }

    // One "key=value" line per entry of the section, in file order. A
    // missing file or section gives no lines. Never raises.
    std::vector<std::string> ReadAllEntries(std::string_view section) const;
    // The same reading with its value lookups. Never raises.
    IniSection ReadSection(std::string_view section) const;
    // The value under the key, or the default. Never raises.
    std::string ReadEntry(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;

    // Raises EIniFileException "Unable to write to <path>" when the file
    // cannot be replaced.
    void WriteEntry(std::string_view section, std::string_view key, std::string_view value);
    // Never reports a failure.
    void DeleteEntry(std::string_view section, std::string_view key) noexcept;
    // Deletes oldKey and writes value under newKey in one replacement of the
    // file: when it raises, the file is as it was.
    void ReplaceEntry(std::string_view section, std::string_view oldKey, std::string_view newKey,
                      std::string_view value);

private:
    std::filesystem::path filePath_;
};

}  // namespace memvane

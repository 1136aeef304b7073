#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/FileReadResult.h"
#include "store/IniSection.h"

namespace memvane {

class IniDocument;

inline constexpr std::string_view kRemindersSection = "Reminders";

// The reminder file: a Windows private-profile (INI) file. Holds only its
// path; every operation reads or replaces the file itself.
//
// The file is 8-bit text, or UTF-16 with a byte-order mark as a Windows
// editor saves "Unicode": such a file is read as text and written back in
// UTF-16 of the same byte order.
//
// Every change holds the ReminderFileLock from its reading of the file to
// its replacement, so that changes made by other processes at the same time
// are not lost. Readings take no lock.
class ReminderIni final {
public:
    // Touches no file.
    explicit ReminderIni(std::filesystem::path filePath);

    const std::filesystem::path& fileName() const { return filePath_; }

    // One "key=value" line per entry of the section, in file order. A
    // missing file or section gives no lines, and so does a path that is no
    // regular file or a file that cannot be read whole or is larger than
    // AtomicFile::kMaxSize. Never raises.
    std::vector<std::string> ReadAllEntries(std::string_view section) const;
    // The same reading with its value lookups. Never raises. `status`, when
    // given, receives what the reading of the file found; a UTF-16 file that is no well-formed
    // UTF-16 counts as Unreadable.
    IniSection readSection(std::string_view section, FileReadStatus* status = nullptr) const;
    // Sections "Reminders" and "Repeat" from one reading of the file, as
    // readSection reads each.
    struct Reading {
        IniSection reminders;
        IniSection repeat;
    };
    Reading readReminders(FileReadStatus* status = nullptr) const;
    // The value under the key, or the default. Never raises.
    std::string ReadEntry(std::string_view section, std::string_view key,
                          std::string_view defaultValue = {}) const;

    // Changes the key's line in place, or adds it after the section's last
    // entry, or adds the section at the end, or creates the file. Raises
    // EIniFileException "Unable to write to <path>: <why>" when the file
    // cannot be replaced, also when an existing file could not be read whole
    // or another process kept the lock beyond ReminderFileLock::kPatience;
    // the file is then as it was. A file larger than AtomicFile::kMaxSize, or one
    // that the change would make larger, raises with tooLargeToReadMessage
    // or tooLargeToWriteMessage and is left untouched too.
    void WriteEntry(std::string_view section, std::string_view key, std::string_view value);
    // Removes the key's first line; the section header stays. Never reports
    // a failure: a key that cannot be removed stays in the file.
    void DeleteEntry(std::string_view section, std::string_view key) noexcept;
    // Any change in one step under the lock: `edit` gets the file as it is
    // read under the lock and tells whether it changed it; only then is the
    // file replaced. Raises as WriteEntry; whatever `edit` raises leaves the
    // file as it was.
    using Edit = std::function<bool(IniDocument& document)>;
    void change(const Edit& edit);

    // The messages that tell why a file is left untouched because of its
    // size, with its path and the limit.
    static std::string tooLargeToReadMessage(const std::filesystem::path& path);
    static std::string tooLargeToWriteMessage(const std::filesystem::path& path);
    // Why a reading of the file that gave `status` (Unreadable or
    // NotRegular) found nothing, in the system's words where it has them.
    static std::string unreadableReason(const std::filesystem::path& path, FileReadStatus status);
    // The same for any status but Read and Missing, as the user is told it:
    // "Unable to read <path>: <why>".
    static std::string unreadableMessage(const std::filesystem::path& path, FileReadStatus status);

private:
    std::filesystem::path filePath_;
};

}  // namespace memvane

#include "store/ReminderIni.h"

#include <utility>

#include "store/AtomicFile.h"
#include "store/Errors.h"
#include "store/IniDocument.h"

namespace memvane {

namespace {

// Reads the file, applies the edit and replaces the file when the edit
// changed it. A file that is there but could not be read whole, or is no
// regular file, is never replaced.
template <typename Edit>
bool Change(const std::filesystem::path& path, Edit edit) {
    const AtomicFile file(path);
    FileReadResult current = file.Read();
    if (current.status == FileReadStatus::NotRegular ||
        current.status == FileReadStatus::Unreadable) {
        return false;
    }
    IniDocument document(std::move(current.bytes));
    if (!edit(document)) {
        return true;
    }
    return file.Replace(document.Bytes());
}

}  // namespace

ReminderIni::ReminderIni(std::filesystem::path filePath) : filePath_(std::move(filePath)) {}

std::vector<std::string> ReminderIni::ReadAllEntries(std::string_view section) const {
    return ReadSection(section).TakeLines();
}

IniSection ReminderIni::ReadSection(std::string_view section) const {
    FileReadResult file = AtomicFile(filePath_).Read();
    if (file.status != FileReadStatus::Read) {
        return IniSection();
    }
    return IniDocument(std::move(file.bytes)).ReadSection(section);
}

std::string ReminderIni::ReadEntry(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    return ReadSection(section).ValueOf(key, defaultValue);
}

void ReminderIni::WriteEntry(std::string_view section, std::string_view key,
                             std::string_view value) {
    if (!Change(filePath_,
                [&](IniDocument& document) { return document.SetKey(section, key, value); })) {
        throw EIniFileException("Unable to write to " + filePath_.string());
    }
}

void ReminderIni::DeleteEntry(std::string_view section, std::string_view key) noexcept {
    try {
        static_cast<void>(Change(
            filePath_, [&](IniDocument& document) { return document.DeleteKey(section, key); }));
    } catch (...) {
        // A failed delete is not reported; the key stays in the file.
    }
}

void ReminderIni::ReplaceEntry(std::string_view section, std::string_view oldKey,
                               std::string_view newKey, std::string_view value) {
    const bool written = Change(filePath_, [&](IniDocument& document) {
        const bool deleted = document.DeleteKey(section, oldKey);
        return document.SetKey(section, newKey, value) || deleted;
    });
    if (!written) {
        throw EIniFileException("Unable to write to " + filePath_.string());
    }
}

}  // namespace memvane

#include "store/ReminderIni.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#include "store/AtomicFile.h"
#include "store/EIniFileException.h"
#include "store/FileReadResult.h"
#include "store/IniDocument.h"
#include "store/ReminderFileLock.h"
#include "store/RepeatEntry.h"
#include "store/TextCodec.h"

namespace memvane {

namespace {

// The limit as the messages give it.
constexpr std::string_view kSizeLimitText = "16 MiB";
static_assert(AtomicFile::kMaxSize == std::size_t{16} << 20);

// A reading of the file as text: a UTF-16 file is turned into UTF-8, which
// is what the document works on.
struct FileText {
    FileReadStatus status = FileReadStatus::Missing;
    std::string text;
    FileTextEncoding encoding = FileTextEncoding::Bytes;
};

FileText readText(const AtomicFile& file) {
    FileReadResult read = file.read();
    FileText result;
    result.status = read.status;
    if (read.status != FileReadStatus::Read) {
        return result;
    }
    result.encoding = encodingOfFileBytes(read.bytes);
    if (result.encoding == FileTextEncoding::Bytes) {
        result.text = std::move(read.bytes);
        return result;
    }
    std::optional<std::string> text = utf16ToUtf8(read.bytes, result.encoding);
    if (!text) {
        // Not text that could be written back as it was.
        result.status = FileReadStatus::Unreadable;
        return result;
    }
    result.text = std::move(*text);
    return result;
}

// Every failed change says which file and why: a busy lock asks for
// patience, a read-only folder or a full disk for the user's hand.
[[noreturn]] void raiseWriteError(const std::filesystem::path& path, std::string_view why) {
    throw EIniFileException("Unable to write to " + path.string() + ": " + std::string(why));
}

// Takes the lock, reads the file, applies the edit and replaces the file
// when the edit changed it, in the encoding it came in. Raises
// EIniFileException when the change cannot be made; a file that is there
// but could not be read whole, or is no regular file, is never replaced.
template <typename Edit>
void changeFile(const std::filesystem::path& path, Edit edit) {
    const std::optional<std::filesystem::path> target = AtomicFile::resolveLinks(path);
    if (!target) {
        raiseWriteError(path, "a symbolic link on the way to it loops or cannot be read");
    }
    const ReminderFileLock lock(*target);
    if (lock.state() == ReminderFileLock::State::Blocked) {
        raiseWriteError(path, lock.obstacle());
    }
    if (lock.state() == ReminderFileLock::State::Unavailable) {
        raiseWriteError(path, lock.unavailableReason());
    }
    const AtomicFile file(path);
    if (lock.state() == ReminderFileLock::State::Held) {
        file.removeAbandonedTemporaries();
    }
    FileText current = readText(file);
    if (current.status == FileReadStatus::TooLarge) {
        throw EIniFileException(ReminderIni::tooLargeToReadMessage(path));
    }
    if (current.status == FileReadStatus::NotRegular ||
        current.status == FileReadStatus::Unreadable) {
        raiseWriteError(path, ReminderIni::unreadableReason(path, current.status));
    }
    IniDocument document(std::move(current.text));
    if (!edit(document)) {
        return;
    }
    std::optional<std::string> utf16;
    if (current.encoding != FileTextEncoding::Bytes) {
        utf16 = utf8ToUtf16(document.bytes(), current.encoding);
        if (!utf16) {
            raiseWriteError(path, "the changed text cannot be written back as UTF-16");
        }
    }
    const std::string_view bytes = utf16 ? std::string_view(*utf16) : document.bytes();
    if (bytes.size() > AtomicFile::kMaxSize) {
        throw EIniFileException(ReminderIni::tooLargeToWriteMessage(path));
    }
    std::string why;
    if (!file.replace(bytes, &why)) {
        raiseWriteError(path, why);
    }
}

}  // namespace

ReminderIni::ReminderIni(std::filesystem::path filePath) : filePath_(std::move(filePath)) {}

std::string ReminderIni::tooLargeToReadMessage(const std::filesystem::path& path) {
    return "Unable to read " + path.string() + ": the reminder file is larger than " +
           std::string(kSizeLimitText) + " and is left untouched";
}

std::string ReminderIni::unreadableReason(const std::filesystem::path& path,
                                          FileReadStatus status) {
    if (status == FileReadStatus::NotRegular) {
        return "it is not a regular file";
    }
    // Opening it again tells why the reading could not.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return "it could not be read whole, or is UTF-16 that is not well-formed";
}

std::string ReminderIni::unreadableMessage(const std::filesystem::path& path,
                                           FileReadStatus status) {
    if (status == FileReadStatus::TooLarge) {
        return tooLargeToReadMessage(path);
    }
    return "Unable to read " + path.string() + ": " + unreadableReason(path, status);
}

std::string ReminderIni::tooLargeToWriteMessage(const std::filesystem::path& path) {
    return "Unable to write to " + path.string() + ": the reminder file would grow larger than " +
           std::string(kSizeLimitText) + " and is left untouched";
}

std::vector<std::string> ReminderIni::ReadAllEntries(std::string_view section) const {
    return readSection(section).lines();
}

IniSection ReminderIni::readSection(std::string_view section, FileReadStatus* status) const {
    FileText file = readText(AtomicFile(filePath_));
    if (status != nullptr) {
        *status = file.status;
    }
    if (file.status != FileReadStatus::Read) {
        return IniSection();
    }
    return IniDocument(std::move(file.text)).readSection(section);
}

ReminderIni::Reading ReminderIni::readReminders(FileReadStatus* status) const {
    FileText file = readText(AtomicFile(filePath_));
    if (status != nullptr) {
        *status = file.status;
    }
    if (file.status != FileReadStatus::Read) {
        return {};
    }
    auto [reminders, repeat] =
        IniDocument(std::move(file.text)).readSections(kRemindersSection, kRepeatSection);
    return {std::move(reminders), std::move(repeat)};
}

std::string ReminderIni::ReadEntry(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const {
    return readSection(section).valueOf(key, defaultValue);
}

void ReminderIni::WriteEntry(std::string_view section, std::string_view key,
                             std::string_view value) {
    changeFile(filePath_,
               [&](IniDocument& document) { return document.setKey(section, key, value); });
}

void ReminderIni::DeleteEntry(std::string_view section, std::string_view key) noexcept {
    try {
        changeFile(filePath_,
                   [&](IniDocument& document) { return document.deleteKey(section, key); });
    } catch (...) {
        // A failed delete is not reported; the key stays in the file.
    }
}

void ReminderIni::change(const Edit& edit) {
    changeFile(filePath_, edit);
}

}  // namespace memvane

#include "app/ShellCommands.h"

#include <fcntl.h>
#include <unistd.h>

#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "check/DueScan.h"
#include "platform/SingleInstance.h"
#include "store/AtomicFile.h"
#include "store/EConvertError.h"
#include "store/FileReadResult.h"
#include "store/FreeKey.h"
#include "store/IniSection.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"
#include "store/ReminderKey.h"
#include "store/ShellTime.h"
#include "store/SystemClock.h"
#include "ui/ReminderText.h"

namespace memvane {

namespace {

constexpr int kBadInput = 2;
constexpr int kFailed = 1;

std::string shownName(const ReminderFileLocation& location) {
    return location.file.string();
}

// Why the file could not be read whole, in the words of the system where
// it has them.
std::string whyUnreadable(const std::filesystem::path& file, FileReadStatus status) {
    if (status == FileReadStatus::NotRegular) {
        return "it is not a regular file";
    }
    if (status == FileReadStatus::TooLarge) {
        return "it is larger than " + std::to_string(AtomicFile::kMaxSize) + " bytes";
    }
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::strerror(errno);
    }
    ::close(fd);
    return "it could not be read whole, or is UTF-16 that is not well-formed";
}

// "YYYY-MM-DD HH:MM:SS" of the key at the start of a line; the key as it
// stands when it is no date (a line written into the file by hand).
std::string listDate(std::string_view line) {
    try {
        const DateTimeFields fields = parseKeyFields(line, LocaleValues{});
        char date[80];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", fields.year, fields.month,
                      fields.day, fields.hour, fields.minute, fields.second);
        return date;
    } catch (const EConvertError&) {
        return std::string(line.substr(0, line.find('=')));
    }
}

// The text as the window shows it, each line break written "\n"; the
// stored value as it stands when it does not decode.
std::string listText(std::string_view stored) {
    QString text;
    try {
        text = memoTextOfStored(stored);
    } catch (const EConvertError&) {
        return std::string(stored);
    }
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text.toStdString();
}

std::optional<std::string> wantedKey(const CommandLine& commandLine, std::string& error) {
    if (commandLine.hasAt()) {
        return keyOfLocalTime(commandLine.at().toStdString(), error);
    }
    const std::optional<long long> seconds = durationSeconds(commandLine.in().toStdString(), error);
    if (!seconds) {
        return std::nullopt;
    }
    return keyAfter(std::time(nullptr), *seconds, error);
}

// The reminder would take the file past the size that is still read.
bool overSizeLimit(const std::filesystem::path& file, std::size_t lineSize) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    const std::size_t present = error ? 0 : static_cast<std::size_t>(size);
    // The section header, should it have to be added, and the line's CR LF.
    const std::size_t added = lineSize + sizeof("[Reminders]\r\n") + 2;
    return present > AtomicFile::kMaxSize || added > AtomicFile::kMaxSize - present;
}

int writeDirectly(const ReminderFileLocation& location, const std::string& key,
                  const std::string& stored, std::ostream& out, std::ostream& err) {
    createReminderFolder(location);
    ReminderIni reminderIni(location.file);
    std::optional<std::string> filed;
    try {
        // The free key is chosen under the file's lock, so two --add at once
        // never take the same one.
        filed = reminderIni.addEntry(
            kRemindersSection,
            [&](const KeyTakenTest& isTaken) { return firstFreeKey(key, isTaken); }, stored);
    } catch (const std::exception& error) {
        err << "memvane: " << error.what() << "\n";
        return kFailed;
    }
    if (!filed) {
        err << "memvane: every second of that minute holds a reminder already; nothing is "
               "filed\n";
        return kFailed;
    }
    out << *filed << "\n";
    return 0;
}

}  // namespace

int runAddCommand(const CommandLine& commandLine, const ReminderFileLocation& location,
                  std::ostream& out, std::ostream& err) {
    std::string error;
    const std::optional<std::string> key = wantedKey(commandLine, error);
    if (!key) {
        err << "memvane: " << error << "\n";
        return kBadInput;
    }
    const std::string stored = storedTextOfMemo(commandLine.addText());
    if (overSizeLimit(location.file, key->size() + 1 + stored.size())) {
        err << "memvane: " << shownName(location) << " would grow beyond the size limit of "
            << AtomicFile::kMaxSize << " bytes; nothing is filed\n";
        return kBadInput;
    }

    // The running program files it itself, so that its next due check,
    // which comes at once, sees it.
    SingleInstance instance(location.file);
    const SingleInstance::AddResult result =
        instance.addToRunningInstance(QString::fromStdString(*key), QString::fromStdString(stored));
    switch (result.outcome) {
        case SingleInstance::AddResult::Outcome::Filed:
            out << result.text.toStdString() << "\n";
            return 0;
        case SingleInstance::AddResult::Outcome::Failed:
            err << "memvane: the running Memvane could not file the reminder: "
                << result.text.toStdString() << "\n";
            return kFailed;
        case SingleInstance::AddResult::Outcome::NotRunning:
            break;
    }
    return writeDirectly(location, *key, stored, out, err);
}

int runListCommand(const CommandLine& commandLine, const ReminderFileLocation& location,
                   std::ostream& out, std::ostream& err) {
    FileReadStatus status = FileReadStatus::Missing;
    const IniSection section = ReminderIni(location.file).readSection(kRemindersSection, &status);
    if (status != FileReadStatus::Read && status != FileReadStatus::Missing) {
        err << "memvane: cannot read " << shownName(location) << ": "
            << whyUnreadable(location.file, status) << "\n";
        return kFailed;
    }
    const std::string presentKey = presentMomentKey(SystemClock());
    for (std::size_t i = 0; i < section.size(); ++i) {
        const std::string_view line = section.lineAt(i);
        if (commandLine.dueOnly() && !isDue(presentKey, line)) {
            continue;
        }
        out << listDate(line) << '\t' << listText(section.valueOfLine(i)) << '\n';
    }
    out.flush();
    return out ? 0 : kFailed;
}

int runOpenCommand(const ReminderFileLocation& location, std::ostream& err) {
    SingleInstance instance(location.file);
    if (!instance.openRunningInstance()) {
        err << "memvane: no reminder window was opened for " << shownName(location) << "\n";
        return kFailed;
    }
    return 0;
}

}  // namespace memvane

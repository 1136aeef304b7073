#include "app/ShellCommands.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "app/StandardStreams.h"
#include "platform/InstanceClient.h"
#include "store/AtomicFile.h"
#include "store/DueLine.h"
#include "store/EConvertError.h"
#include "store/FileReadResult.h"
#include "store/IniSection.h"
#include "store/LocaleValues.h"
#include "store/ReminderIni.h"
#include "store/ReminderKey.h"
#include "store/RepeatEntry.h"
#include "store/ShellTime.h"
#include "store/StoredText.h"

namespace memvane {

namespace {

constexpr int kBadInput = 2;
constexpr int kFailed = 1;

// The messages are in the user's language.
struct ShellCommands {
    Q_DECLARE_TR_FUNCTIONS(ShellCommands)
};

// A message with `values` put in for %1, %2, ... as bytes, so that a path
// is printed as the system gave it.
std::string message(const QString& text, std::initializer_list<std::string_view> values = {}) {
    const std::string words = text.toStdString();
    std::string said;
    said.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t value =
            i + 1 < words.size() ? static_cast<std::size_t>(words[i + 1] - '1') : 0;
        if (words[i] == '%' && i + 1 < words.size() && words[i + 1] >= '1' &&
            value < values.size()) {
            said += values.begin()[value];
            ++i;
        } else {
            said += words[i];
        }
    }
    return said;
}

std::string shownName(const ReminderBook& book) {
    return book.fileName().string();
}

// Why the file could not be read whole, in the words of the system where
// it has them.
std::string whyUnreadable(const std::filesystem::path& file, FileReadStatus status) {
    if (status == FileReadStatus::TooLarge) {
        return message(ShellCommands::tr("it is larger than %1 bytes"),
                       {std::to_string(AtomicFile::kMaxSize)});
    }
    return ReminderIni::unreadableReason(file, status);
}

// A text for one field of a listed line: a backslash written "\\", a line
// break "\n", a tab "\t" and any other control character (C0, DEL, and
// U+0080 to U+009F in UTF-8) "\xHH". So a line holds one tab, between date
// and text, every text reads back, and no text can steer a terminal.
void appendEscaped(std::string& listed, std::string_view text) {
    constexpr char kHexDigits[] = "0123456789abcdef";
    const auto appendCode = [&](unsigned code) {
        listed += "\\x";
        listed += kHexDigits[code >> 4];
        listed += kHexDigits[code & 0xf];
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            listed += "\\\\";
        } else if (byte == '\n') {
            listed += "\\n";
        } else if (byte == '\t') {
            listed += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            appendCode(byte);
        } else if (byte == 0xc2 && i + 1 < text.size() &&
                   static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // The second byte of U+0080 to U+009F is the code itself.
            ++i;
            appendCode(static_cast<unsigned char>(text[i]));
        } else {
            listed += text[i];
        }
    }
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
        std::string key;
        appendEscaped(key, line.substr(0, line.find('=')));
        return key;
    }
}

// The text as the window shows it, escaped; the stored value as it stands
// when it does not decode, escaped alike.
std::string listText(std::string_view stored) {
    std::string text;
    try {
        text = typedTextOfStored(stored);
    } catch (const EConvertError&) {
        text = stored;
    }
    std::string listed;
    listed.reserve(text.size());
    appendEscaped(listed, text);
    return listed;
}

// What is wrong with a moment, a duration or a reminder's date, in the
// user's language.
std::string said(const ShellTimeError& error) {
    const std::string& text = error.text;
    switch (error.kind) {
        case ShellTimeError::Kind::NotADateTime:
            return message(ShellCommands::tr("'%1' is not a date and time of the form YYYY-MM-DD "
                                             "HH:MM or YYYY-MM-DD HH:MM:SS"),
                           {text});
        case ShellTimeError::Kind::NotAReminderDate:
            return message(ShellCommands::tr("'%1' is not a date and time of the form YYYY-MM-DD "
                                             "HH:MM:SS as --list prints it, YYYY-MM-DD HH:MM, or "
                                             "a key such as 20270105143000 as --add prints it"),
                           {text});
        case ShellTimeError::Kind::NotADate:
            return message(ShellCommands::tr("'%1' is not a date"), {text});
        case ShellTimeError::Kind::NotATimeOfDay:
            return message(ShellCommands::tr("'%1' is not a time of day"), {text});
        case ShellTimeError::Kind::SkippedByClocks:
            return message(ShellCommands::tr(
                               "'%1' does not exist in the local time zone (the clocks skip it)"),
                           {text});
        case ShellTimeError::Kind::NotADuration:
            return message(ShellCommands::tr("'%1' is not a duration such as 10m, 2h, 1d or 1h30m "
                                             "(numbers with d, h, m or s)"),
                           {text});
        case ShellTimeError::Kind::OverHundredYears:
            return message(ShellCommands::tr("'%1' is more than 100 years"), {text});
        case ShellTimeError::Kind::PastYear9999:
            return message(ShellCommands::tr("the time lies past the year 9999"));
    }
    return error.english();
}

// The file's sections, or none when it is there but cannot be read, which
// is then said on `err`: a missing file reads as empty.
std::optional<ReminderIni::Reading> readOrSayWhyNot(const ReminderBook& book, std::ostream& err) {
    FileReadStatus status = FileReadStatus::Missing;
    ReminderIni::Reading reading = book.file().readReminders(&status);
    if (status != FileReadStatus::Read && status != FileReadStatus::Missing) {
        err << "memvane: "
            << message(ShellCommands::tr("cannot read %1: %2"),
                       {shownName(book), whyUnreadable(book.fileName(), status)})
            << "\n";
        return std::nullopt;
    }
    return reading;
}

std::optional<std::string> wantedKey(const CommandLine& commandLine, std::time_t now,
                                     std::ostream& err) {
    ShellTimeError error;
    std::optional<std::string> key;
    if (commandLine.hasAt()) {
        key = keyOfLocalTime(commandLine.at().toStdString(), error);
    } else if (const std::optional<long long> seconds =
                   durationSeconds(commandLine.in().toStdString(), error)) {
        key = keyAfter(now, *seconds, error);
    }
    if (!key) {
        err << "memvane: " << said(error) << "\n";
    }
    return key;
}

// The reminder that --move or --delete names: by its date as --list prints
// it, by its key as --add prints it, or by its minute when that holds no
// other. A minute of several is refused rather than guessed, as the wrong
// one would be deleted; a minute of none gives its key at second 0, which
// the book then finds missing. None, with `failure` set, when it is said on
// `err` what is wrong.
std::optional<std::string> namedKey(const CommandLine& commandLine, const ReminderBook& book,
                                    int& failure, std::ostream& err) {
    ShellTimeError error;
    const std::optional<ReminderName> name =
        reminderNameOf(commandLine.reminderDate().toStdString(), error);
    if (!name) {
        err << "memvane: " << said(error) << "\n";
        failure = kBadInput;
        return std::nullopt;
    }
    if (!name->wholeMinute) {
        return name->key;
    }
    const std::optional<ReminderIni::Reading> reading = readOrSayWhyNot(book, err);
    if (!reading) {
        failure = kFailed;
        return std::nullopt;
    }
    const IniSection& section = reading->reminders;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const std::string key(keyOfLine(section.lineAt(i)));
        if (name->names(key) && std::find(keys.begin(), keys.end(), key) == keys.end()) {
            keys.push_back(key);
        }
    }
    if (keys.size() > 1) {
        err << "memvane: "
            << message(ShellCommands::tr("%1 holds %2 reminders in %3; name one with its seconds, "
                                         "as --list prints it; nothing is changed"),
                       {commandLine.reminderDate().toStdString(), std::to_string(keys.size()),
                        shownName(book)})
            << "\n";
        failure = kBadInput;
        return std::nullopt;
    }
    return keys.empty() ? name->key : keys.front();
}

void sayNoReminderAt(const CommandLine& commandLine, const ReminderBook& book, std::ostream& err) {
    err << "memvane: "
        << message(ShellCommands::tr("there is no reminder at %1 in %2; nothing is changed"),
                   {commandLine.reminderDate().toStdString(), shownName(book)})
        << "\n";
}

// Asks a running program to check the file at once. Failing to tell it is no
// failure of the change: its next regular check sees the file as it is.
// `notTold` says what was done, with %1 for why the program was not told.
void askRunningProgramToCheck(const CheckRequest& askForCheck, const QString& notTold,
                              std::ostream& err) {
    const std::string why = askForCheck ? askForCheck() : std::string();
    if (!why.empty()) {
        err << "memvane: " << message(notTold, {why}) << "\n";
    }
}

// Prints the key that a reminder was filed under, then asks a running
// program to check. A key not printed is said on `err` with the key, so
// that a retry does not file the reminder twice: `notPrinted` says so, with
// %1 for the key and %2 for why.
int printKeyAndAskForCheck(const std::string& filed, const QString& notTold,
                           const QString& notPrinted, const CheckRequest& askForCheck,
                           std::ostream& out, std::ostream& err) {
    out << filed << "\n";
    std::string whyNotPrinted;
    const bool printed = outputReachedItsFile(out, whyNotPrinted);
    askRunningProgramToCheck(askForCheck, notTold, err);
    if (!printed) {
        err << "memvane: " << message(notPrinted, {filed, whyNotPrinted}) << "\n";
        return kFailed;
    }
    return 0;
}

// Runs a change that files a reminder (--add, --move); a failure is said on
// `err` (`fullMinute` when every second of the minute is taken), and gives
// none.
template <typename Change>
auto fileOrSay(Change change, const QString& fullMinute, std::ostream& err)
    -> std::optional<decltype(change())> {
    try {
        return change();
    } catch (const FullMinuteError&) {
        err << "memvane: " << message(fullMinute) << "\n";
    } catch (const std::exception& failure) {
        err << "memvane: " << failure.what() << "\n";
    }
    return std::nullopt;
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

}  // namespace

int runAddCommand(const CommandLine& commandLine, ReminderBook& book, std::time_t now,
                  const CheckRequest& askForCheck, std::ostream& out, std::ostream& err) {
    const std::optional<std::string> key = wantedKey(commandLine, now, err);
    if (!key) {
        return kBadInput;
    }
    if (commandLine.repeat()) {
        // A series that could not be followed would end at its first
        // Delete Reminder, or hold the window that searched it.
        if (const std::optional<RuleFault> fault =
                RepeatEntry::startingAt(*commandLine.repeat(), *key).faultAhead()) {
            const std::string why =
                *fault == RuleFault::WeekNumbers
                    ? message(ShellCommands::tr("week numbers (BYWEEKNO) would give wrong dates"))
                    : message(ShellCommands::tr("its next occurrences are not found within %1 ms "
                                                "(it may never come)"),
                              {std::to_string(RepeatRule::kSearchBudget.count())});
            err << "memvane: "
                << message(ShellCommands::tr("--every: Memvane cannot follow %1: %2; nothing is "
                                             "filed"),
                           {commandLine.repeat()->text(), why})
                << "\n";
            return kBadInput;
        }
    }
    const std::string stored = storedTextOfTyped(commandLine.addText().toStdString());
    // The input is sound; the file is what refuses it, as any other file
    // that cannot be changed.
    const std::size_t ruleSize =
        commandLine.repeat()
            ? sizeof("[Repeat]\r\n") + key->size() + 3 +
                  RepeatEntry::startingAt(*commandLine.repeat(), *key).value(*key).size()
            : 0;
    if (overSizeLimit(book.fileName(), key->size() + 1 + stored.size() + ruleSize)) {
        err << "memvane: "
            << message(
                   ShellCommands::tr("%1 would grow beyond the size limit of %2 bytes; nothing is "
                                     "filed"),
                   {shownName(book), std::to_string(AtomicFile::kMaxSize)})
            << "\n";
        return kFailed;
    }
    // The free second is chosen under the file's lock, so two --add at once,
    // or --add and the window, never take the same one.
    const std::optional<std::string> filed = fileOrSay(
        [&] {
            return commandLine.repeat() ? book.add(*key, stored, *commandLine.repeat())
                                        : book.add(*key, stored);
        },
        ShellCommands::tr("every second of that minute holds a reminder already; nothing is filed"),
        err);
    if (!filed) {
        return kFailed;
    }
    return printKeyAndAskForCheck(
        *filed,
        ShellCommands::tr(
            "the reminder is filed; the running Memvane sees it at its next check (%1)"),
        ShellCommands::tr(
            "the reminder is filed as %1, but its key could not be written to standard output: "
            "%2"),
        askForCheck, out, err);
}

int runMoveCommand(const CommandLine& commandLine, ReminderBook& book, std::time_t now,
                   const CheckRequest& askForCheck, std::ostream& out, std::ostream& err) {
    int exitCode = kBadInput;
    const std::optional<std::string> key = namedKey(commandLine, book, exitCode, err);
    if (!key) {
        return exitCode;
    }
    const std::optional<std::string> wanted = wantedKey(commandLine, now, err);
    if (!wanted) {
        return kBadInput;
    }
    // The text, and whether the reminder is there at all, are read under the
    // lock in the same step that files it again.
    const std::optional<std::optional<std::string>> result = fileOrSay(
        [&] { return book.move(*key, *wanted); },
        ShellCommands::tr("every second of that minute holds a reminder already; nothing is moved"),
        err);
    if (!result) {
        return kFailed;
    }
    const std::optional<std::string>& moved = *result;
    if (!moved) {
        sayNoReminderAt(commandLine, book, err);
        return kBadInput;
    }
    return printKeyAndAskForCheck(
        *moved,
        ShellCommands::tr(
            "the reminder is moved; the running Memvane sees it at its next check (%1)"),
        ShellCommands::tr(
            "the reminder is moved to %1, but its key could not be written to standard output: "
            "%2"),
        askForCheck, out, err);
}

int runDeleteCommand(const CommandLine& commandLine, ReminderBook& book,
                     const CheckRequest& askForCheck, std::ostream& err) {
    int exitCode = kBadInput;
    const std::optional<std::string> key = namedKey(commandLine, book, exitCode, err);
    if (!key) {
        return exitCode;
    }
    bool deleted = false;
    try {
        deleted = book.cancel(*key);
    } catch (const std::exception& failure) {
        err << "memvane: " << failure.what() << "\n";
        return kFailed;
    }
    if (!deleted) {
        sayNoReminderAt(commandLine, book, err);
        return kBadInput;
    }
    askRunningProgramToCheck(
        askForCheck,
        ShellCommands::tr(
            "the reminder is deleted; the running Memvane sees it at its next check (%1)"),
        err);
    return 0;
}

int runListCommand(const CommandLine& commandLine, const ReminderBook& book, const Clock& clock,
                   std::ostream& out, std::ostream& err) {
    const std::optional<ReminderIni::Reading> reading = readOrSayWhyNot(book, err);
    if (!reading) {
        return kFailed;
    }
    const IniSection& section = reading->reminders;
    const std::string presentKey = presentMomentKey(clock);
    for (std::size_t i = 0; i < section.size() && out; ++i) {
        const std::string_view line = section.lineAt(i);
        if (commandLine.dueOnly() && !isDue(presentKey, line)) {
            continue;
        }
        out << listDate(line) << '\t' << listText(section.valueOfLine(i));
        const std::string_view key = keyOfLine(line);
        const std::optional<std::string_view> rule = reading->repeat.find(key);
        const std::optional<RepeatEntry> repeat =
            rule ? RepeatEntry::parse(*rule, key) : std::nullopt;
        if (repeat) {
            std::string described;
            appendEscaped(described, repeat->rule.description());
            out << '\t' << described;
        }
        out << '\n';
    }
    std::string why;
    if (!outputReachedItsFile(out, why)) {
        err << "memvane: "
            << message(ShellCommands::tr("could not write to standard output: %1"), {why}) << "\n";
        return kFailed;
    }
    return 0;
}

int runOpenCommand(const std::filesystem::path& reminderFile, std::ostream& err) {
    const InstanceClient::Answer answer = InstanceClient(reminderFile).open();
    switch (answer.outcome) {
        case InstanceClient::Answer::Outcome::Done:
            return 0;
        case InstanceClient::Answer::Outcome::NotRunning:
            err << "memvane: "
                << message(ShellCommands::tr("no Memvane is running on this reminder file"))
                << "\n";
            break;
        case InstanceClient::Answer::Outcome::Failed:
            err << "memvane: " << answer.error.toStdString() << "\n";
            break;
    }
    err << "memvane: "
        << message(ShellCommands::tr("no reminder window was opened for %1"),
                   {reminderFile.string()})
        << "\n";
    return kFailed;
}

}  // namespace memvane

/*
 * Tests the reminder program's commands along two paths. One starts the built executable as a
 * child process through runProgram and judges its exit code, output, error text and the bytes left
 * in the reminder file. The other parses arguments with parsedLine and calls the command functions
 * directly, with string streams, a chosen moment or clock and a callback that stands for asking a
 * running program to check. Both expect 0 for success, 1 when the file or the output fails, and 2
 * for refused input. Tests that write use a temporary folder of their own, so they share no state
 * and need no order.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "ManualClock.h"
#include "TempDir.h"
#include "app/CommandLine.h"
#include "app/ShellCommands.h"
#include "store/DateTime.h"
#include "store/DateTimeFields.h"
#include "store/ReminderBook.h"
#include "store/ReminderFileLocation.h"

namespace memvane {
namespace {

namespace fs = std::filesystem;
using testing::ManualClock;
using testing::readFileBytes;
using testing::TempDir;
using testing::writeFileBytes;

struct Outcome {
    // Stays -1 when the program could not start, crashed or ran out of time. The tests expect 0, 1
    // or 2, so such a run cannot pass for a real exit code.
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The real program without a display, in Berlin time; nothing here is
// running on the files the cases use, so --add writes them itself. With a
// redirection ("> /dev/full", ">&-") its standard output goes there instead
// of to the test.
Outcome runProgram(const std::vector<std::string>& arguments,
                   const char* stdoutRedirection = nullptr) {
    // Starts from the environment of the test run, so that search paths and the home folder stay
    // as they are; only what decides the display and the time zone is changed.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // With the platform choice left in place, a test run that sets QT_QPA_PLATFORM for itself
    // would hand that setting on to the program, and the cases would no longer show how it behaves
    // without one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    // The time zone decides which local times exist. The case 2025-03-30 02:30 is refused only
    // because Berlin's clocks jump from 02:00 to 03:00 that night; in UTC that minute is an
    // ordinary one.
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    // The shell is used only where a redirection is wanted. Its exec replaces the shell with the
    // program, so a crash still shows as a crash instead of as an exit code of the shell. The
    // quoted "$@" keeps arguments with blanks or line breaks whole, while the redirection is added
    // unquoted because the shell has to read it as syntax.
    if (stdoutRedirection == nullptr) {
        program.start(QStringLiteral(MEMVANE_PROGRAM), list);
    } else {
        // The shell's $0 is the program, "$@" its arguments.
        program.start(QStringLiteral("/bin/sh"),
                      QStringList{QStringLiteral("-c"),
                                  QStringLiteral("exec \"$0\" \"$@\" ") +
                                      QString::fromLatin1(stdoutRedirection),
                                  QStringLiteral(MEMVANE_PROGRAM)} +
                          list);
    }
    Outcome outcome;
    // A false result covers a program that never started as well as one still running after 30
    // seconds. The early return leaves exitCode at -1 and puts a text in err, which many checks
    // print when they fail. A process that is still running is killed when the QProcess goes out
    // of scope.
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        outcome.err = "the program did not end normally";
        return outcome;
    }
    outcome.exitCode = program.exitCode();
    // Reading only after the end loses nothing: while it waits, QProcess collects both channels in
    // its own buffers, so a long output does not block the program on a full pipe. With standard
    // output redirected, this is empty.
    outcome.out = program.readAllStandardOutput().toStdString();
    outcome.err = program.readAllStandardError().toStdString();
    return outcome;
}

// Shared by several tests, which only list it. A command that writes needs a copy in a temporary
// folder, or the expected lists here would change from run to run.
const fs::path kEveryText = fs::path(MEMVANE_TEST_DATA_DIR) / "every-text.ini";

// Compares the whole output, so the order of the lines and the form of each count. A line is the
// date, a tab and the text, and the empty text of 2024-03-06 still has its tab. A CR LF pair and a
// lone CR or LF each come out as one \n, while a backslash in the text is doubled, so the two can
// be told apart when the list is read back.
TEST(ListCommandTest, PrintsEveryReminderInFileOrder) {
    const Outcome listed = runProgram({"--list", "--file", kEveryText.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.out,
              "2024-03-05 14:07:09\tCall Ann\\nRoom 4 & 5\n"
              "2024-03-06 09:00:00\t\n"
              "2024-03-07 12:00:00\t1 = 1, <b> \"quoted\" \\\\n stays\n"
              "2024-03-08 08:00:00\tGr\u00fc\u00dfe \u20ac \U0001F382\n"
              "2024-03-09 09:30:00\tCaf\u00e9 in Windows-1252\n"
              "2024-03-10 10:00:00\tCR\\nalone and LF\\nalone\n"
              "2024-03-11 11:00:00\ttab\\tinside\n"
              // A reference that is no number is shown as it is stored.
              "2024-03-12 12:00:00\t&#bad;\n"
              "2099-12-31 23:59:59\tFar ahead\n"
              // A line written by hand whose key is no date: the key as it is.
              "not a key\thand written\n");
}

// Runs on the real clock, so the sample needs dates that stay on their side of it: those of 2024
// have passed, and 2099 is still ahead. The hand-written line has no date in its key and so no
// moment at which it could be due; the full list shows it, this one does not.
TEST(ListCommandTest, DueGivesOnlyTheReminderWhoseSecondHasPassed) {
    const Outcome listed = runProgram({"--list", "--due", "--file", kEveryText.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.find("Far ahead"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("hand written"), std::string::npos) << listed.out;
    // Searching backwards from position 0 can match only at the very start, so this asks that the
    // output begins with the oldest reminder and has nothing before it.
    EXPECT_EQ(listed.out.rfind("2024-03-05 14:07:09\t", 0), 0u) << listed.out;
    EXPECT_NE(listed.out.find("2024-03-12 12:00:00\t&#bad;\n"), std::string::npos) << listed.out;
}

// No file yet means no reminders: that is success with an empty list, as on a first run, and not
// an error.
TEST(ListCommandTest, AMissingFileListsNothing) {
    const TempDir folder;
    const Outcome listed = runProgram({"--list", "--file", folder.filePath("none.ini").string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "");
}

// The folder itself is given as the file. The path exists but cannot be read as a reminder file,
// which is a failure with exit code 1, unlike a missing file, which ends with 0.
TEST(ListCommandTest, AFileThatCannotBeReadEndsWithTheReason) {
    const TempDir folder;
    const Outcome listed = runProgram({"--list", "--file", folder.path().string()});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("not a regular file"), std::string::npos) << listed.err;
}

// --add --every files a series; --list shows how each reminder repeats;
// --move moves one occurrence; --delete ends the series.
TEST(RepeatCommandTest, AddsListsMovesAndEndsASeries) {
    const TempDir folder;
    const std::string file = folder.filePath("notes.ini").string();
    // The moment is given without seconds, so the key ends in 00. The word week is a short form:
    // the file below holds it as FREQ=WEEKLY, and the second rule, typed in small letters, is
    // stored in capitals.
    const Outcome weekly = runProgram(
        {"--file", file, "--add", "Plants", "--at", "2026-12-19 10:00", "--every", "week"});
    EXPECT_EQ(weekly.exitCode, 0) << weekly.err;
    EXPECT_EQ(weekly.out, "20261219100000\n");
    const Outcome other = runProgram({"--file", file, "--add", "Gym", "--at", "2026-12-21 18:00",
                                      "--every", "freq=weekly;interval=2;byday=mo,th"});
    EXPECT_EQ(other.exitCode, 0) << other.err;
    EXPECT_EQ(runProgram({"--file", file, "--add", "Once", "--at", "2026-12-22 08:00"}).exitCode,
              0);
    // A rule stands in its own section under the same key as the text, and a reminder that does
    // not repeat has no line there. Whatever changes or removes a key in [Reminders] therefore has
    // to do the same in [Repeat], or the rule loses its reminder.
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20261219100000=Plants\r\n20261221180000=Gym\r\n"
              "20261222080000=Once\r\n[Repeat]\r\n20261219100000=FREQ=WEEKLY\r\n"
              "20261221180000=FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH\r\n");
    const Outcome listed = runProgram({"--list", "--file", file});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    // A repeating reminder gets a third column after another tab. A simple rule is shown in words,
    // one with more parts as it is stored, and a reminder without a rule ends after its text with
    // no extra tab.
    EXPECT_EQ(listed.out,
              "2026-12-19 10:00:00\tPlants\tevery week\n"
              "2026-12-21 18:00:00\tGym\tFREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH\n"
              "2026-12-22 08:00:00\tOnce\n");

    // Moves the occurrence from 10:00 to 12:00. Its key becomes 20261219120000, but the rule line
    // keeps RECURRENCE-ID=20261219T100000, the place it had in the series, so the later hour is
    // recorded as belonging to this occurrence and the rule itself stays the same.
    const Outcome moved =
        runProgram({"--file", file, "--move", "2026-12-19 10:00:00", "--at", "2026-12-19 12:00"});
    EXPECT_EQ(moved.exitCode, 0) << moved.err;
    EXPECT_NE(readFileBytes(file).find("20261219120000=FREQ=WEEKLY RECURRENCE-ID=20261219T100000"),
              std::string::npos)
        << readFileBytes(file);
    // The series is now found under the moment it was moved to, not the one it was added with.
    // Deleting it takes both its text and its rule, while the lines of the other reminders stay
    // byte for byte.
    const Outcome deleted = runProgram({"--file", file, "--delete", "2026-12-19 12:00:00"});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err;
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20261221180000=Gym\r\n20261222080000=Once\r\n[Repeat]\r\n"
              "20261221180000=FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH\r\n");
}

TEST(RepeatCommandTest, ARuleNotUnderstoodWritesNothing) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // The frequency alone would be fine; XX is no weekday, and one bad part refuses the whole
    // rule. The message quotes the rule as it was typed, so it can be found again in a long
    // command.
    const Outcome refused = runProgram({"--file", file.string(), "--add", "Plants", "--at",
                                        "2026-12-19 10:00", "--every", "FREQ=DAILY;BYDAY=XX"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.err.find("'FREQ=DAILY;BYDAY=XX' is no repeat"), std::string::npos)
        << refused.err;
    EXPECT_EQ(refused.out, "");
    // The file did not exist before the command, so its absence shows that the rule was checked
    // before anything was created, not even an empty file.
    EXPECT_FALSE(fs::exists(file));
}

TEST(AddCommandTest, FilesTheTextAsTheWindowStoresIt) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // Blanks and line breaks at both ends are dropped, those inside are kept. The line feed after
    // Ann is stored as the pair &#13;&#10;, the ampersand as &#38; and the equals sign as &#61;,
    // and the accented letter becomes the single number 233 rather than its two bytes in UTF-8.
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "  Call Ann\nRoom 4 & 5 = \u00e9 \n", "--at",
                    "2025-06-01 14:07"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "20250601140700\n");
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20250601140700=Call Ann&#13;&#10;Room 4 &#38; 5 &#61; "
              "&#233;\r\n");
}

TEST(AddCommandTest, ATakenKeyMovesOnAsInTheWindow) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // Two seconds in a row are taken, so one step forward is not enough: 14:07:09 and 14:07:10 are
    // passed over and 14:07:11 is free. The printed key is the one the reminder really got, which
    // may differ from the moment asked for, so a caller has to use the output and not its own
    // argument.
    writeFileBytes(file, "[Reminders]\r\n20250601140709=a\r\n20250601140710=b\r\n");
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "c", "--at", "2025-06-01 14:07:09"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "20250601140711\n");
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20250601140709=a\r\n20250601140710=b\r\n20250601140711=c\r\n");
}

// A reminder with nothing to read is bad input, as any other, and never
// reaches the file.
TEST(AddCommandTest, AnEmptyOrBlankTextIsRefusedAndNothingIsWritten) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // The three texts share one file path, and the check after the loop covers them all: had one
    // of them been filed, the file would exist. The last one holds a tab and a line break, so
    // blanks here means more than the space character.
    for (const char* text : {"", " ", " \t\n "}) {
        const Outcome added =
            runProgram({"--file", file.string(), "--add", text, "--at", "2025-06-01 14:07:09"});
        EXPECT_EQ(added.exitCode, 2) << '"' << text << '"';
        EXPECT_EQ(added.out, "");
        EXPECT_NE(added.err.find("--add needs a text that is not only blanks."), std::string::npos)
            << added.err;
    }
    EXPECT_FALSE(fs::exists(file));
}

TEST(AddCommandTest, InCountsFromNow) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // The program takes the time from the real clock, so the exact key cannot be known here. The
    // test takes the key from the output and asks that the file holds the same one; the counting
    // itself is checked below with a fixed moment.
    const Outcome added = runProgram({"--file", file.string(), "--add", "soon", "--in", "1d1h"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    // Fourteen digits and a line feed make 15 characters. The test stops here if the output has
    // another length, because the next check cuts the key out of it.
    ASSERT_EQ(added.out.size(), 15u) << added.out;
    EXPECT_EQ(readFileBytes(file), "[Reminders]\r\n" + added.out.substr(0, 14) + "=soon\r\n");
}

// Starts eight processes that all ask for the same second, before it waits for any of them. They
// compete both for the file and for the key: if one wrote back a state it read before another's
// change, a text would be missing, and if two chose a key at once, the keys would not all differ.
TEST(AddCommandTest, SeveralAtOnceLoseNothing) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    constexpr int kWriters = 8;
    // A QProcess can be neither copied nor moved, so the vector holds pointers; it may then grow
    // while earlier processes are already running.
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        auto writer = std::make_unique<QProcess>();
        // Starting at second 30 leaves room in the same minute for eight reminders one second
        // apart, 14:07:30 to 14:07:37.
        writer->start(QStringLiteral(MEMVANE_PROGRAM),
                      {QStringLiteral("--file"), QString::fromStdString(file.string()),
                       QStringLiteral("--add"), QStringLiteral("writer %1").arg(i),
                       QStringLiteral("--at"), QStringLiteral("2025-06-01 14:07:30")});
        writers.push_back(std::move(writer));
    }
    // A set keeps equal keys once, so a key given out twice makes it smaller than the number of
    // writers.
    std::set<std::string> keys;
    for (const auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(30000));
        EXPECT_EQ(writer->exitCode(), 0) << writer->readAllStandardError().toStdString();
        keys.insert(writer->readAllStandardOutput().toStdString());
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(kWriters)) << "two writers got one key";
    const std::string text = readFileBytes(file);
    for (int i = 0; i < kWriters; ++i) {
        EXPECT_NE(text.find("=writer " + std::to_string(i) + "\r\n"), std::string::npos) << text;
    }
    // Which writer gets which second depends on timing, so a key is only matched with some
    // writer's text, not with a certain one. Each printed key ends in a line feed, which the first
    // 14 characters leave out.
    for (const std::string& key : keys) {
        EXPECT_NE(text.find(key.substr(0, 14) + "=writer "), std::string::npos) << key << text;
    }
}

struct BadCase {
    const char* name;
    // The test reads elements 0 and 1 without checking the size, so each row has to give exactly
    // an option and its value.
    std::vector<std::string> moment;  // --at or --in with its value
    // Part of the expected message, searched for anywhere in the error text, so the wording around
    // it may change.
    const char* says;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it, a failing case would be shown as the raw bytes of the struct, which hold
// addresses and tell a reader nothing.
void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

class AddRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AddRefusalTest, SaysWhatIsWrongAndWritesNothing) {
    const BadCase& row = GetParam();
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // The file starts with a reminder in it, so the last check can tell an untouched file from one
    // that was rewritten or emptied.
    const std::string before = "[Reminders]\r\n20250601140709=a\r\n";
    writeFileBytes(file, before);
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "text", row.moment[0], row.moment[1]});
    EXPECT_EQ(added.exitCode, 2);
    EXPECT_EQ(added.out, "");
    EXPECT_NE(added.err.find(row.says), std::string::npos) << added.err;
    EXPECT_EQ(readFileBytes(file), before);
}

// The four rows fail at different points: a day the calendar does not have, a local time the clock
// change leaves out, a date in another notation and a duration without the expected units. The
// lambda turns the row's name into part of the test's name, so names must be unique within a table
// and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddRefusalTest,
    ::testing::Values(BadCase{"NoSuchDay", {"--at", "2025-02-30 10:00"}, "is not a date"},
                      BadCase{"SkippedBySpringChange",
                              {"--at", "2025-03-30 02:30"},
                              "does not exist in the local time zone"},
                      BadCase{"Unparseable", {"--at", "30.3.2025 10:00"}, "YYYY-MM-DD HH:MM"},
                      BadCase{"BadDuration", {"--in", "ten minutes"}, "is not a duration"}),
    [](const ::testing::TestParamInfo<BadCase>& row) { return std::string(row.param.name); });

TEST(AddCommandTest, AFileOverTheSizeLimitIsRefusedAndKept) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    // Sixteen times 2^20 bytes of x and the 13 bytes of the section line make 16,777,229 bytes.
    const std::string big = "[Reminders]\r\n" + std::string(16u << 20, 'x');
    writeFileBytes(file, big);
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "text", "--at", "2025-06-01 10:00"});
    // The input is sound; the file is what refuses it.
    EXPECT_EQ(added.exitCode, 1);
    EXPECT_NE(added.err.find("size limit"), std::string::npos) << added.err;
    EXPECT_EQ(fs::file_size(file), big.size());
}

// What could not be printed (a full disk, a closed standard output) ends the
// program with 1 and the reason on standard error, whatever it was to print.
struct LostOutputCase {
    const char* name;
    std::vector<std::string> arguments;
    // Shell text that runProgram appends to its command line as it stands, so it has to be a
    // complete redirection.
    const char* redirection;
    const char* reason;
};

void PrintTo(const LostOutputCase& row, std::ostream* os) {
    *os << row.name;
}

class LostOutputTest : public ::testing::TestWithParam<LostOutputCase> {};

// A buffered stream can accept the text and meet the error only when it is flushed, so the program
// has to look at the result of the last write before it chooses its exit code. Otherwise these
// cases would end with 0 and nobody would learn that the output is gone.
TEST_P(LostOutputTest, EndsWithOneAndSaysWhy) {
    const LostOutputCase& row = GetParam();
    const Outcome outcome = runProgram(row.arguments, row.redirection);
    EXPECT_EQ(outcome.exitCode, 1) << outcome.err;
    EXPECT_NE(outcome.err.find("standard output"), std::string::npos) << outcome.err;
    EXPECT_NE(outcome.err.find(row.reason), std::string::npos) << outcome.err;
}

// The device /dev/full can be opened like any file but refuses each write with ENOSPC, which
// imitates a full disk without filling one. The form >&- closes descriptor 1 before the program
// starts, so a write to it fails with EBADF. The two reasons below are the system's texts for
// these errors.
constexpr const char* kFull = ">/dev/full";
constexpr const char* kClosed = ">&-";
constexpr const char* kNoSpace = "No space left on device";
constexpr const char* kBadDescriptor = "Bad file descriptor";

// Pairs three commands that only print with both ways of losing the output, because the two fail
// differently: one descriptor is open and refuses data, the other is not there at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LostOutputTest,
    ::testing::Values(
        LostOutputCase{"VersionToAFullDisk", {"--version"}, kFull, kNoSpace},
        LostOutputCase{"VersionToNothing", {"--version"}, kClosed, kBadDescriptor},
        LostOutputCase{"HelpToAFullDisk", {"--help"}, kFull, kNoSpace},
        LostOutputCase{"HelpToNothing", {"--help"}, kClosed, kBadDescriptor},
        LostOutputCase{
            "ListToAFullDisk", {"--list", "--file", kEveryText.string()}, kFull, kNoSpace},
        LostOutputCase{
            "ListToNothing", {"--list", "--file", kEveryText.string()}, kClosed, kBadDescriptor}),
    [](const ::testing::TestParamInfo<LostOutputCase>& row) {
        return std::string(row.param.name);
    });

// The reminder is filed before its key is printed: the failure says under
// which key, so that it is not filed twice. With standard output closed, the
// key reaches no descriptor that the program opened itself (the event loop's
// wake-up, the file's lock): the write fails as on a closed one.
TEST(AddCommandTest, AKeyThatCannotBePrintedIsFiledAndNamedOnStandardError) {
    for (const auto& [redirection, reason] :
         {std::pair{kFull, kNoSpace}, std::pair{kClosed, kBadDescriptor}}) {
        // Both rounds run the same checks on the same lines, so a failure names the redirection it
        // happened with.
        SCOPED_TRACE(redirection);
        const TempDir folder;
        const fs::path file = folder.filePath("notes.ini");
        const Outcome added = runProgram(
            {"--file", file.string(), "--add", "Dentist", "--at", "2026-12-17 09:00"}, redirection);
        // Here 1 does not mean that nothing was filed. A caller that simply tried again would add
        // the reminder a second time, one second later, which is why the key has to be in the
        // error text.
        EXPECT_EQ(added.exitCode, 1) << added.err;
        EXPECT_NE(added.err.find("20261217090000"), std::string::npos) << added.err;
        EXPECT_NE(added.err.find(std::string("standard output: ") + reason), std::string::npos)
            << added.err;
        // The system gives a newly opened file the lowest free descriptor. With 1 closed, that
        // could be the reminder file or its lock, and a key printed to descriptor 1 would then
        // land in it. Comparing all bytes shows that only the reminder was written.
        EXPECT_EQ(readFileBytes(file), "[Reminders]\r\n20261217090000=Dentist\r\n");
    }
}

// --move's new key reaches the output after the reminder is moved: a key
// that cannot be printed is named on standard error, as --add names it.
TEST(MoveCommandTest, ANewKeyThatCannotBePrintedIsNamedOnStandardError) {
    for (const auto& [redirection, reason] :
         {std::pair{kFull, kNoSpace}, std::pair{kClosed, kBadDescriptor}}) {
        SCOPED_TRACE(redirection);
        const TempDir folder;
        const fs::path file = folder.filePath("notes.ini");
        writeFileBytes(file, "[Reminders]\r\n20261217090000=Dentist\r\n");
        const Outcome moved = runProgram(
            {"--file", file.string(), "--move", "2026-12-17 09:00:00", "--at", "2026-12-18 10:30"},
            redirection);
        EXPECT_EQ(moved.exitCode, 1) << moved.err;
        // The old key no longer names anything, so the message has to carry the new one: the
        // reminder went from 20261217090000 to 20261218103000, and the file below holds it only
        // there.
        EXPECT_NE(moved.err.find("moved to 20261218103000"), std::string::npos) << moved.err;
        EXPECT_NE(moved.err.find(std::string("standard output: ") + reason), std::string::npos)
            << moved.err;
        EXPECT_EQ(readFileBytes(file), "[Reminders]\r\n20261218103000=Dentist\r\n");
    }
}

// What the parse refuses ends the real program with 2 before the file is
// touched.
TEST(MoveCommandTest, BothMomentsAreRefusedAndNothingIsWritten) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    const std::string before = "[Reminders]\r\n20261217090000=Dentist\r\n";
    writeFileBytes(file, before);
    // Both moments are valid on their own, and the reminder to move exists; the combination alone
    // is what gets refused.
    const Outcome moved = runProgram({"--file", file.string(), "--move", "2026-12-17 09:00:00",
                                      "--at", "2026-12-18 10:30", "--in", "1h"});
    EXPECT_EQ(moved.exitCode, 2);
    EXPECT_EQ(moved.out, "");
    EXPECT_NE(moved.err.find("--at and --in exclude each other"), std::string::npos) << moved.err;
    EXPECT_EQ(readFileBytes(file), before);
}

// --- The commands in this process, on a clock and a file of the test's own ---

CommandLine parsedLine(const QStringList& arguments) {
    // Puts a program name in front, as a real argument list has one, so that callers write only
    // the options.
    return CommandLine::parse(QStringList{QStringLiteral("memvane")} + arguments);
}

// 1 June 2025, 14:07:09 local time (TZ as the test runs).
std::time_t localMoment() {
    // The year counts from 1900 and the month from 0, so 5 is June. The value -1 lets mktime find
    // out whether summer time applies; with 0, Berlin would read the fields as winter time and the
    // moment would become 15:07:09.
    std::tm fields{};
    fields.tm_year = 2025 - 1900;
    fields.tm_mon = 5;
    fields.tm_mday = 1;
    fields.tm_hour = 14;
    fields.tm_min = 7;
    fields.tm_sec = 9;
    fields.tm_isdst = -1;
    return std::mktime(&fields);
}

TEST(AddCommandInProcessTest, FilesThroughTheBookCountingFromTheGivenMomentThenAsksForACheck) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    // Written after the book is made. The taken second is still noticed below, so the book reads
    // the file when the command runs and not when it is constructed.
    writeFileBytes(book.fileName(), "[Reminders]\r\n20250601141709=taken\r\n");
    int checksAskedFor = 0;
    std::ostringstream out;
    std::ostringstream err;
    // Ten minutes after 14:07:09 is 14:17:09, which the file already holds, so the reminder moves
    // on to 14:17:10. The text loses its outer blanks, and its line break is stored as two coded
    // characters.
    const int code = runAddCommand(
        parsedLine({QStringLiteral("--add"), QStringLiteral(" Tea\nnow "), QStringLiteral("--in"),
                    QStringLiteral("10m")}),
        book, localMoment(),
        [&] {
            // Counts the calls, as the command should ask once for one reminder. The empty string
            // it returns means that the request went through; a text would be taken as the reason
            // why it did not.
            ++checksAskedFor;
            return std::string();
        },
        out, err);
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(out.str(), "20250601141710\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(checksAskedFor, 1);
    EXPECT_EQ(readFileBytes(book.fileName()),
              "[Reminders]\r\n20250601141709=taken\r\n20250601141710=Tea&#13;&#10;now\r\n");
}

// A running program that does not answer sees the reminder at its next
// regular check: the reminder is filed, and --add says so and succeeds.
TEST(AddCommandInProcessTest, AProgramThatDoesNotAnswerIsNoFailureToFile) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    std::ostringstream out;
    std::ostringstream err;
    const int code = runAddCommand(
        parsedLine({QStringLiteral("--add"), QStringLiteral("Dentist"), QStringLiteral("--at"),
                    QStringLiteral("2026-12-17 09:00")}),
        book, localMoment(), [] { return std::string("no reply"); }, out, err);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(out.str(), "20261217090000\n");
    // The note goes to the error stream although the exit code is 0, so a caller has to judge
    // success by the code and not by whether anything was said.
    EXPECT_NE(err.str().find("filed"), std::string::npos) << err.str();
    EXPECT_EQ(readFileBytes(book.fileName()), "[Reminders]\r\n20261217090000=Dentist\r\n");
}

TEST(AddCommandInProcessTest, BadInputAsksForNothingAndWritesNothing) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    std::ostringstream out;
    std::ostringstream err;
    // Asking a running program to look at a file that has not changed would be pointless, so the
    // flag has to stay false when the date is refused.
    bool asked = false;
    const int code = runAddCommand(
        parsedLine({QStringLiteral("--add"), QStringLiteral("x"), QStringLiteral("--at"),
                    QStringLiteral("2025-02-30 10:00")}),
        book, localMoment(),
        [&] {
            asked = true;
            return std::string();
        },
        out, err);
    EXPECT_EQ(code, 2);
    EXPECT_FALSE(asked);
    EXPECT_FALSE(fs::exists(book.fileName()));
}

struct UnfollowableCase {
    const char* name;
    const char* rule;
    const char* says;
};

void PrintTo(const UnfollowableCase& row, std::ostream* os) {
    *os << row.name;
}

class UnfollowableRepeatTest : public ::testing::TestWithParam<UnfollowableCase> {};

// A rule libical understands but cannot follow would freeze the window that
// searches it, or give wrong dates: it is bad input, said with the reason.
TEST_P(UnfollowableRepeatTest, IsRefusedWithTheReasonAndNothingIsWritten) {
    const UnfollowableCase& row = GetParam();
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    std::ostringstream out;
    std::ostringstream err;
    // The rule is well formed, so it gets past the reading of the command line; the refusal comes
    // from the command itself, after it has tried to follow the rule from the given start.
    const int code = runAddCommand(
        parsedLine({QStringLiteral("--add"), QStringLiteral("x"), QStringLiteral("--at"),
                    QStringLiteral("2026-12-18 07:00"), QStringLiteral("--every"),
                    QString::fromLatin1(row.rule)}),
        book, localMoment(), [] { return std::string(); }, out, err);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find(row.says), std::string::npos) << err.str();
    EXPECT_FALSE(fs::exists(book.fileName()));
}

// The first rule names 24 hours and 60 minutes, so 1440 times a day, on a 30 February that no year
// has. A search for the next one could go on without finding any, and the message shows that it is
// cut off by time. The second rule is refused for the kind of part it uses, not for how long it
// takes.
INSTANTIATE_TEST_SUITE_P(
    Rules, UnfollowableRepeatTest,
    ::testing::Values(
        UnfollowableCase{
            "EveryMinuteOf30February",
            "FREQ=DAILY;BYMONTH=2;BYMONTHDAY=30;BYHOUR=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,"
            "17,18,19,20,21,22,23;BYMINUTE=0,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,"
            "21,22,23,24,25,26,27,28,29,30,31,32,33,34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,"
            "49,50,51,52,53,54,55,56,57,58,59",
            "are not found within 100 ms"},
        UnfollowableCase{"WeekNumbers", "FREQ=YEARLY;BYWEEKNO=1;BYDAY=MO",
                         "week numbers (BYWEEKNO) would give wrong dates"}),
    [](const ::testing::TestParamInfo<UnfollowableCase>& row) {
        return std::string(row.param.name);
    });

// --move and --delete on a file of the test's own, at the moment that
// localMoment gives: what each prints, says and leaves in the file, and
// whether a running program is asked to check.
struct ChangeCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    const char* entriesBefore;           // the lines of [Reminders]; nullptr: no file
    // Also settles whether a check is expected: 0 means the callback is called exactly once, any
    // other code that it is not called.
    int exitCode;
    const char* printed;
    const char* says;          // a part of what is said on err; "": nothing is
    const char* entriesAfter;  // nullptr: the file as it was
};

void PrintTo(const ChangeCase& row, std::ostream* os) {
    *os << row.name;
}

class ChangeCommandTest : public ::testing::TestWithParam<ChangeCase> {
protected:
    // The command the arguments name, through the book on `file`.
    int run(const fs::path& file, std::ostream& out, std::ostream& err) {
        // The arguments come from the current row, so this can only be called from within a
        // parameterized test of this fixture.
        QStringList arguments;
        for (const char* argument : GetParam().arguments) {
            arguments.append(QString::fromUtf8(argument));
        }
        const CommandLine line = parsedLine(arguments);
        ReminderBook book(ReminderFileLocation{file, false});
        const CheckRequest askForCheck = [this] {
            ++checksAskedFor_;
            return std::string();
        };
        // A move needs the moment to count --in from and an output for the new key. A deletion has
        // neither a target time nor a key to print, so it gets only the error stream.
        switch (line.action()) {
            case CommandLine::Action::Move:
                return runMoveCommand(line, book, localMoment(), askForCheck, out, err);
            case CommandLine::Action::Delete:
                return runDeleteCommand(line, book, askForCheck, err);
            // Reached when a row's arguments are not parsed as one of the two commands. Rows with
            // a bad date or duration do not end here: they still parse as a move or a deletion,
            // and the command refuses the value. The -1 matches no row's exit code.
            default:
                ADD_FAILURE() << "not a change: " << line.text().toStdString();
                return -1;
        }
    }

    // GoogleTest builds a new fixture for each row, so the count starts at zero each time.
    int checksAskedFor_ = 0;
};

TEST_P(ChangeCommandTest, ChangesThroughTheBookOrRefusesAndWritesNothing) {
    const ChangeCase& row = GetParam();
    const TempDir folder;
    const fs::path file = folder.filePath("Memvane.ini");
    std::string before;
    // Without entries the file is not created at all, which is a different case from a file with
    // an empty section.
    if (row.entriesBefore != nullptr) {
        before = std::string("[Reminders]\r\n") + row.entriesBefore;
        writeFileBytes(file, before);
    }
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(run(file, out, err), row.exitCode) << err.str();
    EXPECT_EQ(out.str(), row.printed);
    // An empty expectation asks for complete silence. Searching for an empty string would succeed
    // on any text, so it needs this branch of its own.
    if (*row.says == '\0') {
        EXPECT_EQ(err.str(), "");
    } else {
        EXPECT_NE(err.str().find(row.says), std::string::npos) << err.str();
    }
    // A running program is told of a change only, and of each change.
    EXPECT_EQ(checksAskedFor_, row.exitCode == 0 ? 1 : 0);
    // A row without a file is tested first, because its entriesAfter is not looked at: a refused
    // command must not leave a new file behind.
    if (row.entriesBefore == nullptr) {
        EXPECT_FALSE(fs::exists(file));
    } else if (row.entriesAfter == nullptr) {
        EXPECT_EQ(readFileBytes(file), before);
    } else {
        EXPECT_EQ(readFileBytes(file), std::string("[Reminders]\r\n") + row.entriesAfter);
    }
}

// The middle reminder lies on the very second that localMoment gives, and its text holds a coded
// line break, so a move that decoded the text and did not code it again would show in the file.
constexpr const char* kThree =
    "20250601090000=first\r\n20250601140709=Call Ann&#13;&#10;now\r\n20250602090000=third\r\n";

// Rows that succeed give 0 and the new entries, refused ones give 2 and leave the file alone. A
// duration counts from the given moment, not from the reminder: 1h30m after 14:07:09 is 15:37:09,
// although the reminder stood at 09:00. A moved reminder goes to the end of the section even if
// its key stays the same. A moment without seconds stands for the whole minute and not for second
// 00: with reminders at 14:07:00 and 14:07:09, 14:07 is refused as naming two.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeCommandTest,
    ::testing::Values(ChangeCase{"DeleteTheReminderOfThatSecond",
                                 {"--delete", "2025-06-01 14:07:09"},
                                 kThree,
                                 0,
                                 "",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"},
                      ChangeCase{"DeleteARepeatedKeyTakesItsFirstLine",
                                 {"--delete", "2025-06-01 09:00:00"},
                                 "20250601090000=one\r\n20250601090000=two\r\n",
                                 0,
                                 "",
                                 "",
                                 "20250601090000=two\r\n"},
                      // The text goes along as the file holds it, and the reminder last.
                      ChangeCase{"MoveAt",
                                 {"--move", "2025-06-01 14:07:09", "--at", "2025-06-03 08:15"},
                                 kThree,
                                 0,
                                 "20250603081500\n",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"
                                 "20250603081500=Call Ann&#13;&#10;now\r\n"},
                      ChangeCase{"MoveInCountsFromNow",
                                 {"--move", "2025-06-01 09:00:00", "--in", "1h30m"},
                                 kThree,
                                 0,
                                 "20250601153709\n",
                                 "",
                                 "20250601140709=Call Ann&#13;&#10;now\r\n20250602090000=third\r\n"
                                 "20250601153709=first\r\n"},
                      ChangeCase{"MoveToATakenSecondTakesTheNextFreeOne",
                                 {"--move", "2025-06-01 14:07:09", "--at", "2025-06-02 09:00"},
                                 kThree,
                                 0,
                                 "20250602090001\n",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"
                                 "20250602090001=Call Ann&#13;&#10;now\r\n"},
                      // Its own second is free for it.
                      ChangeCase{"MoveToItsOwnSecondKeepsIt",
                                 {"--move", "2025-06-01 09:00:00", "--at", "2025-06-01 09:00"},
                                 kThree,
                                 0,
                                 "20250601090000\n",
                                 "",
                                 "20250601140709=Call Ann&#13;&#10;now\r\n20250602090000=third\r\n"
                                 "20250601090000=first\r\n"},
                      ChangeCase{"DeleteWithNoReminderAtThatSecond",
                                 {"--delete", "2025-06-01 14:07:10"},
                                 kThree,
                                 2,
                                 "",
                                 "there is no reminder at 2025-06-01 14:07:10 in ",
                                 nullptr},
                      ChangeCase{"MoveWithNoReminderAtThatSecond",
                                 {"--move", "2025-06-01 14:07:10", "--in", "1h"},
                                 kThree,
                                 2,
                                 "",
                                 "there is no reminder at 2025-06-01 14:07:10 in ",
                                 nullptr},
                      ChangeCase{"DeleteInAFileThatIsNotThere",
                                 {"--delete", "2025-06-01 14:07:09"},
                                 nullptr,
                                 2,
                                 "",
                                 "there is no reminder at 2025-06-01 14:07:09",
                                 nullptr},
                      ChangeCase{"DeleteADateThatDoesNotExist",
                                 {"--delete", "2025-02-30 10:00:00"},
                                 kThree,
                                 2,
                                 "",
                                 "'2025-02-30' is not a date",
                                 nullptr},
                      // The key that --add and --move print names its reminder.
                      ChangeCase{"DeleteByTheKey",
                                 {"--delete", "20250601140709"},
                                 kThree,
                                 0,
                                 "",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"},
                      ChangeCase{"MoveByTheKey",
                                 {"--move", "20250601140709", "--at", "2025-06-03 08:15"},
                                 kThree,
                                 0,
                                 "20250603081500\n",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"
                                 "20250603081500=Call Ann&#13;&#10;now\r\n"},
                      ChangeCase{"DeleteByAKeyOfNone",
                                 {"--delete", "20250601140710"},
                                 kThree,
                                 2,
                                 "",
                                 "there is no reminder at 20250601140710 in ",
                                 nullptr},
                      // A minute, as --at takes it, names the one reminder in it.
                      ChangeCase{"DeleteByTheMinuteOfOne",
                                 {"--delete", "2025-06-01 14:07"},
                                 kThree,
                                 0,
                                 "",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"},
                      ChangeCase{"MoveByTheMinuteOfOne",
                                 {"--move", "2025-06-01 14:07", "--at", "2025-06-03 08:15"},
                                 kThree,
                                 0,
                                 "20250603081500\n",
                                 "",
                                 "20250601090000=first\r\n20250602090000=third\r\n"
                                 "20250603081500=Call Ann&#13;&#10;now\r\n"},
                      ChangeCase{"DeleteByAMinuteOfNone",
                                 {"--delete", "2025-06-01 14:08"},
                                 kThree,
                                 2,
                                 "",
                                 "there is no reminder at 2025-06-01 14:08 in ",
                                 nullptr},
                      // Which of several was meant is not guessed.
                      ChangeCase{"DeleteByAMinuteOfSeveral",
                                 {"--delete", "2025-06-01 14:07"},
                                 "20250601140709=a\r\n20250601140700=b\r\n",
                                 2,
                                 "",
                                 "2025-06-01 14:07 holds 2 reminders in ",
                                 nullptr},
                      ChangeCase{"MoveByAMinuteOfSeveral",
                                 {"--move", "2025-06-01 14:07", "--in", "1h"},
                                 "20250601140709=a\r\n20250601140700=b\r\n",
                                 2,
                                 "",
                                 "name one with its seconds",
                                 nullptr},
                      ChangeCase{"DeleteByAKeyOfNoDay",
                                 {"--delete", "20250230100000"},
                                 kThree,
                                 2,
                                 "",
                                 "'2025-02-30' is not a date",
                                 nullptr},
                      ChangeCase{"MoveABadDate",
                                 {"--move", "1.6.2025 14:07:09", "--in", "1h"},
                                 kThree,
                                 2,
                                 "",
                                 "YYYY-MM-DD HH:MM:SS",
                                 nullptr},
                      ChangeCase{"MoveToABadTime",
                                 {"--move", "2025-06-01 14:07:09", "--at", "2025-06-01 25:00"},
                                 kThree,
                                 2,
                                 "",
                                 "is not a time of day",
                                 nullptr},
                      ChangeCase{"MoveByABadDuration",
                                 {"--move", "2025-06-01 14:07:09", "--in", "soon"},
                                 kThree,
                                 2,
                                 "",
                                 "is not a duration",
                                 nullptr}),
    [](const ::testing::TestParamInfo<ChangeCase>& row) { return std::string(row.param.name); });

// A file that cannot be changed ends either command with 1 and the usual
// message, and stays as it was.
TEST(ChangeCommandInProcessTest, AFileThatCannotBeChangedIsAFailureAndStaysAsItWas) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    const std::string before = "[Reminders]\r\n20250601140709=Dentist\r\n";
    writeFileBytes(book.fileName(), before);
    // Only the folder loses its write permission, not the file. That is enough to prevent
    // creating, renaming or removing anything in it. The permission bits do not bind the root
    // user, so the test has to run as an ordinary one.
    fs::permissions(folder.path(), fs::perms(0555));
    // Fails the test as soon as it is called: a running program must not be told of a change that
    // did not happen. The return value is only there because the callback needs one.
    const auto asked = [] {
        ADD_FAILURE() << "a check was asked for after a failure";
        return std::string();
    };
    std::ostringstream out;
    std::ostringstream err;
    const int deleted = runDeleteCommand(
        parsedLine({QStringLiteral("--delete"), QStringLiteral("2025-06-01 14:07:09")}), book,
        asked, err);
    const int moved =
        runMoveCommand(parsedLine({QStringLiteral("--move"), QStringLiteral("2025-06-01 14:07:09"),
                                   QStringLiteral("--in"), QStringLiteral("1h")}),
                       book, localMoment(), asked, out, err);
    // Permission comes back before the results are looked at, since the contents of a folder can
    // be removed only while it is writable.
    fs::permissions(folder.path(), fs::perms(0755));
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(out.str(), "");
    const std::string said = "memvane: Unable to write to " + book.fileName().string() +
                             ": the folder " + folder.path().string() + " is read-only\n";
    // Both commands write to the same stream, and both give the same message, so it is expected
    // twice. The failed deletion left the reminder in place, which is why the move finds it and
    // gets as far as the write.
    EXPECT_EQ(err.str(), said + said);
    EXPECT_EQ(readFileBytes(book.fileName()), before);
}

TEST(ChangeCommandInProcessTest, AFullMinuteMovesNothing) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    std::string full = "[Reminders]\r\n20250601090000=mine\r\n";
    // Fills 10:00:00 to 10:00:59, so no second of the target minute is free. The search for a free
    // one does not run on into 10:01, as that would be another time than the one asked for; the
    // move is given up, with exit code 1 because the input itself is fine.
    for (int second = 0; second < 60; ++second) {
        // Seconds below 10 get a leading zero, so second 7 gives 20250602100007; without it the
        // key would have 13 digits.
        full += "202506021000" + std::string(second < 10 ? "0" : "") + std::to_string(second) +
                "=x\r\n";
    }
    writeFileBytes(book.fileName(), full);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(
        runMoveCommand(parsedLine({QStringLiteral("--move"), QStringLiteral("2025-06-01 09:00:00"),
                                   QStringLiteral("--at"), QStringLiteral("2025-06-02 10:00")}),
                       book, localMoment(), {}, out, err),
        1);
    EXPECT_NE(err.str().find("nothing is moved"), std::string::npos) << err.str();
    EXPECT_EQ(readFileBytes(book.fileName()), full);
}

// A running program that does not answer sees the change at its next
// regular check: the change is made, and the command says so and succeeds.
TEST(ChangeCommandInProcessTest, AProgramThatDoesNotAnswerIsNoFailureToChange) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    writeFileBytes(book.fileName(), "[Reminders]\r\n20250601140709=a\r\n20250601150000=b\r\n");
    // The returned text is the reason given, and the message repeats it in parentheses.
    const auto noReply = [] { return std::string("no reply"); };
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(runDeleteCommand(
                  parsedLine({QStringLiteral("--delete"), QStringLiteral("2025-06-01 14:07:09")}),
                  book, noReply, err),
              0);
    EXPECT_NE(err.str().find("the reminder is deleted; the running Memvane sees it at its next "
                             "check (no reply)"),
              std::string::npos)
        << err.str();
    // Empties the stream between the two commands, so that the next check sees only what the move
    // says and not the message of the deletion.
    err.str("");
    EXPECT_EQ(
        runMoveCommand(parsedLine({QStringLiteral("--move"), QStringLiteral("2025-06-01 15:00:00"),
                                   QStringLiteral("--at"), QStringLiteral("2025-06-01 16:00")}),
                       book, localMoment(), noReply, out, err),
        0);
    EXPECT_EQ(out.str(), "20250601160000\n");
    EXPECT_NE(err.str().find("the reminder is moved;"), std::string::npos) << err.str();
    // Both changes have reached the file although neither request was answered: the first reminder
    // is gone and the second stands under its new key.
    EXPECT_EQ(readFileBytes(book.fileName()), "[Reminders]\r\n20250601160000=b\r\n");
}

TEST(ListCommandInProcessTest, DueFollowsTheGivenClock) {
    const ReminderBook book(ReminderFileLocation{kEveryText, false});
    std::ostringstream out;
    std::ostringstream err;
    // One second after noon, so the reminder of 12:00:00 is listed, and that of 2024-03-08
    // 08:00:00 is not. A fixed clock makes this edge testable, which the real time used with the
    // executable does not.
    const ManualClock clock(encodeDateTime(DateTimeFields{2024, 3, 7, 12, 0, 1, 0}));
    EXPECT_EQ(runListCommand(parsedLine({QStringLiteral("--list"), QStringLiteral("--due")}), book,
                             clock, out, err),
              0);
    EXPECT_EQ(out.str(),
              "2024-03-05 14:07:09\tCall Ann\\nRoom 4 & 5\n"
              "2024-03-06 09:00:00\t\n"
              "2024-03-07 12:00:00\t1 = 1, <b> \"quoted\" \\\\n stays\n");
    EXPECT_EQ(err.str(), "");
}

// Each listed line is a date, a tab and a text that holds no tab, no line
// break and no other control character, and a backslash starts an escape
// only: so the list reads back to the texts, and a terminal shows it as it is.
struct EscapeCase {
    const char* name;
    // Written to the file as it stands, with the line ending added by the test. Characters that
    // cannot stand in a C string, such as NUL, are given in coded form.
    const char* fileLine;  // a line of section [Reminders]
    const char* listed;
};

void PrintTo(const EscapeCase& row, std::ostream* os) {
    *os << row.name;
}

class ListEscapeTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ListEscapeTest, WritesEveryCharacterThatWouldBreakALineAsAnEscape) {
    const EscapeCase& row = GetParam();
    const TempDir folder;
    const ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    writeFileBytes(book.fileName(), std::string("[Reminders]\r\n") + row.fileLine + "\r\n");
    std::ostringstream out;
    std::ostringstream err;
    // Without --due the time does not decide which reminders are listed, so a clock with its
    // default time will do.
    EXPECT_EQ(runListCommand(parsedLine({QStringLiteral("--list")}), book, ManualClock(), out, err),
              0);
    EXPECT_EQ(out.str(), std::string(row.listed) + "\n");
    EXPECT_EQ(err.str(), "");
}

// Control characters are written as \x and two small hexadecimal digits: 27 becomes \x1b and 127
// becomes \x7f. The number is that of the character, not of its bytes, so the bytes 194 and 155,
// which together are U+009B, give one \x9b. Printable characters such as the accented letter and
// the euro sign stay as they are. In the last row the tab inside the key is escaped too, so the
// only real tab in the line is the one before the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, ListEscapeTest,
    ::testing::Values(
        EscapeCase{"Plain", "20240305140709=Call Ann", "2024-03-05 14:07:09\tCall Ann"},
        EscapeCase{"LineBreak", "20240305140709=a&#13;&#10;b", "2024-03-05 14:07:09\ta\\nb"},
        // A typed backslash and n is not a line break.
        EscapeCase{"Backslash", "20240305140709=back&#92;slash &#92;n",
                   "2024-03-05 14:07:09\tback\\\\slash \\\\n"},
        EscapeCase{"Tab", "20240305140709=tab&#9;inside", "2024-03-05 14:07:09\ttab\\tinside"},
        // An escape sequence of a terminal, the bell and DEL.
        EscapeCase{"Escape", "20240305140709=&#27;[31mred&#7;&#127;",
                   "2024-03-05 14:07:09\t\\x1b[31mred\\x07\\x7f"},
        EscapeCase{"NulAndUnitSeparator", "20240305140709=a&#0;b&#31;c",
                   "2024-03-05 14:07:09\ta\\x00b\\x1fc"},
        // U+009B, the one-character CSI, stored as UTF-8.
        EscapeCase{"ControlOfLatin1", "20240305140709=&#194;&#155;2J",
                   "2024-03-05 14:07:09\t\\x9b2J"},
        // Byte 155 alone is no UTF-8; in Windows-1252 it is a quotation mark.
        EscapeCase{"Windows1252", "20240305140709=&#155;", "2024-03-05 14:07:09\t\u203a"},
        EscapeCase{"NonAscii", "20240305140709=&#195;&#169; &#226;&#130;&#172;",
                   "2024-03-05 14:07:09\t\u00e9 \u20ac"},
        // What is listed as it is stored is escaped alike.
        EscapeCase{"UndecodableValue", "20240305140709=&#bad;\t\x1b",
                   "2024-03-05 14:07:09\t&#bad;\\t\\x1b"},
        EscapeCase{"HandWrittenKey", "not\ta \\key=x", "not\\ta \\\\key\tx"}),
    [](const ::testing::TestParamInfo<EscapeCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace memvane

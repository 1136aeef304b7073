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
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The real program without a display, in Berlin time; nothing here is
// running on the files the cases use, so --add writes them itself.
Outcome runProgram(std::initializer_list<std::string> arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    QStringList list;
    for (const std::string& argument : arguments) {
        list.append(QString::fromStdString(argument));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MEMVANE_PROGRAM), list);
    Outcome outcome;
    if (!program.waitForFinished(30000) || program.exitStatus() != QProcess::NormalExit) {
        outcome.err = "the program did not end normally";
        return outcome;
    }
    outcome.exitCode = program.exitCode();
    outcome.out = program.readAllStandardOutput().toStdString();
    outcome.err = program.readAllStandardError().toStdString();
    return outcome;
}

const fs::path kEveryText = fs::path(MEMVANE_TEST_DATA_DIR) / "every-text.ini";

TEST(ListCommandTest, PrintsEveryReminderInFileOrder) {
    const Outcome listed = runProgram({"--list", "--file", kEveryText.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.err, "");
    EXPECT_EQ(listed.out,
              "2024-03-05 14:07:09\tCall Ann\\nRoom 4 & 5\n"
              "2024-03-06 09:00:00\t\n"
              "2024-03-07 12:00:00\t1 = 1, <b> \"quoted\" \\n stays\n"
              "2024-03-08 08:00:00\tGr\u00fc\u00dfe \u20ac \U0001F382\n"
              "2024-03-09 09:30:00\tCaf\u00e9 in Windows-1252\n"
              "2024-03-10 10:00:00\tCR\\nalone and LF\\nalone\n"
              "2024-03-11 11:00:00\ttab\tinside\n"
              // A reference that is no number is shown as it is stored.
              "2024-03-12 12:00:00\t&#bad;\n"
              "2099-12-31 23:59:59\tFar ahead\n"
              // A line written by hand whose key is no date: the key as it is.
              "not a key\thand written\n");
}

TEST(ListCommandTest, DueGivesOnlyTheReminderWhoseSecondHasPassed) {
    const Outcome listed = runProgram({"--list", "--due", "--file", kEveryText.string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out.find("Far ahead"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.find("hand written"), std::string::npos) << listed.out;
    EXPECT_EQ(listed.out.rfind("2024-03-05 14:07:09\t", 0), 0u) << listed.out;
    EXPECT_NE(listed.out.find("2024-03-12 12:00:00\t&#bad;\n"), std::string::npos) << listed.out;
}

TEST(ListCommandTest, AMissingFileListsNothing) {
    const TempDir folder;
    const Outcome listed = runProgram({"--list", "--file", folder.filePath("none.ini").string()});
    EXPECT_EQ(listed.exitCode, 0) << listed.err;
    EXPECT_EQ(listed.out, "");
}

TEST(ListCommandTest, AFileThatCannotBeReadEndsWithTheReason) {
    const TempDir folder;
    const Outcome listed = runProgram({"--list", "--file", folder.path().string()});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_EQ(listed.out, "");
    EXPECT_NE(listed.err.find("not a regular file"), std::string::npos) << listed.err;
}

TEST(AddCommandTest, FilesTheTextAsTheWindowStoresIt) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "  Call Ann\nRoom 4 & 5 = \u00e9 \n", "--at",
                    "2025-06-01 14:07"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "20250601140700\n");
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20250601140700=Call Ann&#13;&#10;Room 4 &#38; 5 &#61; "
              "&#233;\r\n");
}

TEST(AddCommandTest, ATakenKeyMovesOnAsInTheWindowAndAnEmptyTextIsFiled) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    writeFileBytes(file, "[Reminders]\r\n20250601140709=a\r\n20250601140710=b\r\n");
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "", "--at", "2025-06-01 14:07:09"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, "20250601140711\n");
    EXPECT_EQ(readFileBytes(file),
              "[Reminders]\r\n20250601140709=a\r\n20250601140710=b\r\n20250601140711=\r\n");
}

TEST(AddCommandTest, InCountsFromNow) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    const Outcome added = runProgram({"--file", file.string(), "--add", "soon", "--in", "1d1h"});
    EXPECT_EQ(added.exitCode, 0) << added.err;
    ASSERT_EQ(added.out.size(), 15u) << added.out;
    EXPECT_EQ(readFileBytes(file), "[Reminders]\r\n" + added.out.substr(0, 14) + "=soon\r\n");
}

TEST(AddCommandTest, SeveralAtOnceLoseNothing) {
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    constexpr int kWriters = 8;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < kWriters; ++i) {
        auto writer = std::make_unique<QProcess>();
        writer->start(QStringLiteral(MEMVANE_PROGRAM),
                      {QStringLiteral("--file"), QString::fromStdString(file.string()),
                       QStringLiteral("--add"), QStringLiteral("writer %1").arg(i),
                       QStringLiteral("--at"), QStringLiteral("2025-06-01 14:07:30")});
        writers.push_back(std::move(writer));
    }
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
    for (const std::string& key : keys) {
        EXPECT_NE(text.find(key.substr(0, 14) + "=writer "), std::string::npos) << key << text;
    }
}

struct BadCase {
    const char* name;
    std::vector<std::string> moment;  // --at or --in with its value
    const char* says;
};

void PrintTo(const BadCase& row, std::ostream* os) {
    *os << row.name;
}

class AddRefusalTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AddRefusalTest, SaysWhatIsWrongAndWritesNothing) {
    const BadCase& row = GetParam();
    const TempDir folder;
    const fs::path file = folder.filePath("notes.ini");
    const std::string before = "[Reminders]\r\n20250601140709=a\r\n";
    writeFileBytes(file, before);
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "text", row.moment[0], row.moment[1]});
    EXPECT_EQ(added.exitCode, 2);
    EXPECT_EQ(added.out, "");
    EXPECT_NE(added.err.find(row.says), std::string::npos) << added.err;
    EXPECT_EQ(readFileBytes(file), before);
}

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
    const std::string big = "[Reminders]\r\n" + std::string(16u << 20, 'x');
    writeFileBytes(file, big);
    const Outcome added =
        runProgram({"--file", file.string(), "--add", "text", "--at", "2025-06-01 10:00"});
    EXPECT_EQ(added.exitCode, 2);
    EXPECT_NE(added.err.find("size limit"), std::string::npos) << added.err;
    EXPECT_EQ(fs::file_size(file), big.size());
}

// --- The commands in this process, on a clock and a file of the test's own ---

CommandLine parsedLine(const QStringList& arguments) {
    return CommandLine::parse(QStringList{QStringLiteral("memvane")} + arguments);
}

// 1 June 2025, 14:07:09 local time (TZ as the test runs).
std::time_t localMoment() {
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
    writeFileBytes(book.fileName(), "[Reminders]\r\n20250601141709=taken\r\n");
    int checksAskedFor = 0;
    std::ostringstream out;
    std::ostringstream err;
    const int code = runAddCommand(
        parsedLine({QStringLiteral("--add"), QStringLiteral(" Tea\nnow "), QStringLiteral("--in"),
                    QStringLiteral("10m")}),
        book, localMoment(),
        [&] {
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
    EXPECT_NE(err.str().find("filed"), std::string::npos) << err.str();
    EXPECT_EQ(readFileBytes(book.fileName()), "[Reminders]\r\n20261217090000=Dentist\r\n");
}

TEST(AddCommandInProcessTest, BadInputAsksForNothingAndWritesNothing) {
    const TempDir folder;
    ReminderBook book(ReminderFileLocation{folder.filePath("Memvane.ini"), false});
    std::ostringstream out;
    std::ostringstream err;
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

TEST(ListCommandInProcessTest, DueFollowsTheGivenClock) {
    const ReminderBook book(ReminderFileLocation{kEveryText, false});
    std::ostringstream out;
    std::ostringstream err;
    const ManualClock clock(encodeDateTime(DateTimeFields{2024, 3, 7, 12, 0, 1, 0}));
    EXPECT_EQ(runListCommand(parsedLine({QStringLiteral("--list"), QStringLiteral("--due")}), book,
                             clock, out, err),
              0);
    EXPECT_EQ(out.str(),
              "2024-03-05 14:07:09\tCall Ann\\nRoom 4 & 5\n"
              "2024-03-06 09:00:00\t\n"
              "2024-03-07 12:00:00\t1 = 1, <b> \"quoted\" \\n stays\n");
    EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace memvane

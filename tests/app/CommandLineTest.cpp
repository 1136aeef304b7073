/*
 * Checks the command line at two levels: in process, by handing argument lists to
 * CommandLine::parse and looking at the result, and from outside, by starting the built program
 * with QProcess. A table of ParseCase rows covers the chosen action, the exit code and the text,
 * while single tests cover the values kept for the commands, the streams that print() writes to
 * and the layout of the help. The ProgramCase rows then repeat a few cases on the real program
 * without a display. Expected texts are mostly searched in order, each from where the one before
 * was found, so the order within a row matters.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace memvane {
namespace {

using Action = CommandLine::Action;

// Gives the action as a word, so that a failed comparison reads "Help" against "Run" rather than
// two numbers. The switch has no default, which lets a compiler that warns about unhandled
// enumerators point here when an action is added.
const char* actionName(Action action) {
    switch (action) {
        case Action::Run:
            return "Run";
        case Action::Help:
            return "Help";
        case Action::Version:
            return "Version";
        case Action::UsageError:
            return "UsageError";
        case Action::Add:
            return "Add";
        case Action::Delete:
            return "Delete";
        case Action::Move:
            return "Move";
        case Action::List:
            return "List";
        case Action::Open:
            return "Open";
    }
    // Reached only by a value that is none of the enumerators above.
    return "?";
}

// One command line and what parsing it must give. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores and must differ from the other rows' names. An
// empty printed list is a claim of its own: the text must then be empty.
struct ParseCase {
    const char* name;
    std::vector<const char*> arguments;  // after the program's name
    Action action;
    // Texts the printed output holds, in this order.
    std::vector<const char*> printed;
};

// GoogleTest finds this by argument-dependent lookup and uses it wherever it shows the parameter;
// without it a row would be dumped as raw bytes.
void PrintTo(const ParseCase& row, std::ostream* os) {
    *os << row.name;
}

class CommandLineParseTest : public ::testing::TestWithParam<ParseCase> {};

// Runs one row through the same two steps for every case: CommandLine::arguments turns argc and
// argv into the list that CommandLine::parse takes. The exit code is not part of the row but
// follows from the action.
TEST_P(CommandLineParseTest, GivesActionTextAndExitCode) {
    const ParseCase& row = GetParam();
    // The program's path comes first, as in a real argv. It turns up again in the expected texts
    // of kUsage and errorAndUsage, so the three have to change together.
    std::vector<const char*> argv{"/usr/bin/memvane"};
    argv.insert(argv.end(), row.arguments.begin(), row.arguments.end());
    const CommandLine result =
        CommandLine::parse(CommandLine::arguments(static_cast<int>(argv.size()), argv.data()));

    EXPECT_STREQ(actionName(result.action()), actionName(row.action));
    // A usage error gives 2 and every other action 0, since parsing alone has not yet run any
    // command.
    EXPECT_EQ(result.exitCode(), row.action == Action::UsageError ? 2 : 0);
    const std::string text = result.text().toStdString();
    // The loop below checks nothing when the list is empty, so the absence of output needs its own
    // check.
    if (row.printed.empty()) {
        EXPECT_EQ(text, "");
    }
    std::size_t from = 0;
    for (const char* expected : row.printed) {
        const std::size_t at = text.find(expected, from);
        EXPECT_NE(at, std::string::npos) << "\"" << expected << "\" in:\n" << text;
        // The next search starts where this text begins, not where it ends, so neighbouring texts
        // may overlap. After a miss the position stays, and the remaining texts are still looked
        // for and reported in the same run.
        from = at == std::string::npos ? from : at;
    }
}

// The usage as the program prints it: its name, the options, no Qt option.
const std::vector<const char*> kUsage{"Usage: /usr/bin/memvane [options]", "-h, --help",
                                      "-v, --version"};

// A usage error: its one line and where the usage is, which the test below
// shows is all.
std::vector<const char*> errorAndUsage(const char* error) {
    // The second text starts with the newline that ends the error's line. For "--file needs a
    // path." the pair therefore describes two lines, the message and the pointer to the help.
    return {error, "\nRun '/usr/bin/memvane --help' for the usage.\n"};
}

// The rows also fix which rule wins when several apply. Help beats version even when given second,
// but an unknown option beside --help is still an error. The order of options is free, as AddIn
// and MoveIn show by putting --in first. Adding and moving need exactly one of --at and --in, and
// the five commands exclude one another. Options of Qt itself, such as -platform with its value,
// are accepted and leave the action at Run, yet one that lacks its value is an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineParseTest,
    ::testing::Values(
        ParseCase{"NoArgumentRuns", {}, Action::Run, {}},
        ParseCase{"LongHelp", {"--help"}, Action::Help, kUsage},
        ParseCase{"ShortHelp", {"-h"}, Action::Help, kUsage},
        ParseCase{"LongVersion", {"--version"}, Action::Version, {"memvane " MEMVANE_VERSION "\n"}},
        ParseCase{"ShortVersion", {"-v"}, Action::Version, {"memvane " MEMVANE_VERSION "\n"}},
        ParseCase{"HelpBeforeVersion", {"--version", "--help"}, Action::Help, kUsage},
        ParseCase{"AddEmptyText",
                  {"--add", "", "--in", "10m"},
                  Action::UsageError,
                  errorAndUsage("--add needs a text that is not only blanks.")},
        ParseCase{"AddBlankText",
                  {"--add", " \t\n ", "--in", "10m"},
                  Action::UsageError,
                  errorAndUsage("--add needs a text that is not only blanks.")},
        ParseCase{"UnknownLongOption",
                  {"--bogus"},
                  Action::UsageError,
                  errorAndUsage("Unknown option 'bogus'.")},
        ParseCase{"UnknownOptionBesideHelp",
                  {"--help", "--bogus"},
                  Action::UsageError,
                  errorAndUsage("Unknown option 'bogus'.")},
        ParseCase{
            "UnknownShortOption", {"-x"}, Action::UsageError, errorAndUsage("Unknown option 'x'.")},
        ParseCase{"ValueGivenToAFlag",
                  {"--help=yes"},
                  Action::UsageError,
                  errorAndUsage("Unexpected value after '--help'.")},
        ParseCase{"StrayArgument",
                  {"notes.ini"},
                  Action::UsageError,
                  errorAndUsage("Unexpected argument 'notes.ini'.")},
        ParseCase{"QtPlatformOptionRuns", {"-platform", "offscreen"}, Action::Run, {}},
        ParseCase{"QtStyleOptionWithEqualsRuns", {"-style=Fusion"}, Action::Run, {}},
        ParseCase{"QtFlagRuns", {"-reverse"}, Action::Run, {}},
        ParseCase{"QtOptionWithoutItsValue",
                  {"-display"},
                  Action::UsageError,
                  errorAndUsage("Missing value after '-display'.")},
        ParseCase{"HelpNamesTheGivenFile",
                  {"--help", "--file", "/srv/notes.ini"},
                  Action::Help,
                  {"Usage: ", "--add <text>", "--move <date>", "--delete <date>", "--list",
                   "--open", "Reminder file: /srv/notes.ini\n"}},
        ParseCase{"AddAt", {"--add", "Call", "--at", "2025-06-01 10:00"}, Action::Add, {}},
        ParseCase{"AddIn", {"--in", "10m", "--add", "Tea"}, Action::Add, {}},
        ParseCase{"AddWithoutMoment",
                  {"--add", "Call"},
                  Action::UsageError,
                  errorAndUsage("--add needs either --at or --in.")},
        ParseCase{"AddWithBothMoments",
                  {"--add", "Call", "--at", "2025-06-01 10:00", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--at and --in exclude each other.")},
        ParseCase{"AddTwice",
                  {"--add", "a", "--add", "b", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--add is given more than once.")},
        ParseCase{"MomentWithoutAdd",
                  {"--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--at and --in go with --add or --move.")},
        ParseCase{"MoveAt",
                  {"--move", "2025-06-01 10:00:00", "--at", "2025-06-02 10:00"},
                  Action::Move,
                  {}},
        ParseCase{"MoveIn", {"--in", "1h", "--move", "2025-06-01 10:00:00"}, Action::Move, {}},
        ParseCase{"MoveWithoutMoment",
                  {"--move", "2025-06-01 10:00:00"},
                  Action::UsageError,
                  errorAndUsage("--move needs either --at or --in.")},
        ParseCase{"MoveWithBothMoments",
                  {"--move", "2025-06-01 10:00:00", "--at", "2025-06-02 10:00", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--at and --in exclude each other.")},
        ParseCase{"MoveTwice",
                  {"--move", "2025-06-01 10:00:00", "--move", "2025-06-01 11:00:00", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--move is given more than once.")},
        ParseCase{"AddAndMove",
                  {"--add", "a", "--move", "2025-06-01 10:00:00", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("Give only one of --add, --move, --delete, --list and --open.")},
        ParseCase{"Delete", {"--delete", "2025-06-01 10:00:00"}, Action::Delete, {}},
        ParseCase{"DeleteWithAMoment",
                  {"--delete", "2025-06-01 10:00:00", "--in", "1m"},
                  Action::UsageError,
                  errorAndUsage("--at and --in go with --add or --move.")},
        ParseCase{"DeleteWithoutDate",
                  {"--delete"},
                  Action::UsageError,
                  errorAndUsage("Missing value after '--delete'.")},
        ParseCase{
            "DeleteAndMove",
            {"--delete", "2025-06-01 10:00:00", "--move", "2025-06-01 10:00:00", "--in", "1m"},
            Action::UsageError,
            errorAndUsage("Give only one of --add, --move, --delete, --list and --open.")},
        ParseCase{"List", {"--list"}, Action::List, {}},
        ParseCase{"ListDue", {"--due", "--list", "--file", "x.ini"}, Action::List, {}},
        ParseCase{"DueWithoutList",
                  {"--due"},
                  Action::UsageError,
                  errorAndUsage("--due goes with --list.")},
        ParseCase{"Open", {"--open"}, Action::Open, {}},
        ParseCase{"TwoCommands",
                  {"--list", "--open"},
                  Action::UsageError,
                  errorAndUsage("Give only one of --add, --move, --delete, --list and --open.")},
        ParseCase{"EmptyFile",
                  {"--file", "", "--list"},
                  Action::UsageError,
                  errorAndUsage("--file needs a path.")},
        ParseCase{"AddEveryWeek", {"--add", "a", "--in", "1m", "--every", "week"}, Action::Add, {}},
        ParseCase{"AddEveryMonthEnd",
                  {"--add", "a", "--in", "1m", "--every", "month-end"},
                  Action::Add,
                  {}},
        ParseCase{"AddEveryRule",
                  {"--add", "a", "--in", "1m", "--every", "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH"},
                  Action::Add,
                  {}},
        ParseCase{"EveryNotUnderstood",
                  {"--add", "a", "--in", "1m", "--every", "FREQ=FORTNIGHTLY"},
                  Action::UsageError,
                  errorAndUsage("--every: 'FREQ=FORTNIGHTLY' is no repeat Memvane understands: "
                                "give day, weekday, week, month, month-end or year, or a "
                                "recurrence rule such as FREQ=WEEKLY;BYDAY=MO,TH.")},
        ParseCase{"EveryWithoutAdd",
                  {"--move", "2025-06-01 10:00:00", "--in", "1m", "--every", "day"},
                  Action::UsageError,
                  errorAndUsage("--every goes with --add.")}),
    [](const ::testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// The word weekday is kept as the recurrence rule it stands for, not as the word typed. An add
// without --every has no repeat at all, which callers can tell by testing repeat().
TEST(CommandLineTest, KeepsTheRepeatOfAnAdd) {
    const CommandLine named =
        CommandLine::parse({QStringLiteral("memvane"), QStringLiteral("--add"), QStringLiteral("a"),
                            QStringLiteral("--in"), QStringLiteral("1m"), QStringLiteral("--every"),
                            QStringLiteral("weekday")});
    // This has to be an ASSERT, because the next line dereferences the repeat.
    ASSERT_TRUE(named.repeat());
    EXPECT_EQ(named.repeat()->text(), "FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR");
    const CommandLine once =
        CommandLine::parse({QStringLiteral("memvane"), QStringLiteral("--add"), QStringLiteral("a"),
                            QStringLiteral("--in"), QStringLiteral("1m")});
    EXPECT_FALSE(once.repeat());
}

// Follows the values from the arguments to the accessors for adding, moving and deleting, then
// looks at which reminder file the help names.
TEST(CommandLineTest, KeepsWhatTheCommandsNeed) {
    const char* argv[] = {"memvane",      "--file", "/srv/a.ini",      "--add",
                          " two\nlines ", "--at",   "2025-06-01 10:00"};
    // The second argument of parse is the reminder file to use when none is given; --file wins
    // over it here. The count 7 must match the entries of argv, one of which spans blanks and a
    // newline.
    const CommandLine add = CommandLine::parse(CommandLine::arguments(7, argv), "/usr/bin/x.ini");
    EXPECT_EQ(add.reminderFile().toStdString(), "/srv/a.ini");
    // The blanks at both ends and the newline survive. Blank text is refused elsewhere, but text
    // that holds something is not trimmed.
    EXPECT_EQ(add.addText().toStdString(), " two\nlines ");
    EXPECT_TRUE(add.hasAt());
    EXPECT_EQ(add.at().toStdString(), "2025-06-01 10:00");

    const char* move[] = {"memvane", "--move", "2025-06-01 10:00:00", "--in", "2h"};
    const CommandLine moved = CommandLine::parse(CommandLine::arguments(5, move));
    EXPECT_EQ(moved.reminderDate().toStdString(), "2025-06-01 10:00:00");
    // hasAt() tells the two ways of giving a moment apart: false here means that in() holds the
    // value.
    EXPECT_FALSE(moved.hasAt());
    EXPECT_EQ(moved.in().toStdString(), "2h");
    const char* remove[] = {"memvane", "--delete", "2025-06-01 11:00:00"};
    // Deleting uses the same accessor as moving, so reminderDate() names the reminder acted on for
    // either command.
    EXPECT_EQ(CommandLine::parse(CommandLine::arguments(3, remove)).reminderDate().toStdString(),
              "2025-06-01 11:00:00");

    // Without --file the path handed to parse is the one the help names.
    const char* help[] = {"memvane", "--help"};
    EXPECT_NE(CommandLine::parse(CommandLine::arguments(2, help), "/usr/bin/x.ini")
                  .text()
                  .toStdString()
                  .find("Reminder file: /usr/bin/x.ini\n"),
              std::string::npos);
}

// A relative --file is taken from the folder the program starts in; the
// usage names the file that the program then uses.
TEST(CommandLineTest, ARelativeFileIsNamedAndUsedAbsolute) {
    // Built from the current folder at run time, so the test holds wherever it is started.
    const std::string absolute = (std::filesystem::current_path() / "x.ini").string();
    const char* help[] = {"memvane", "--help", "--file", "x.ini"};
    const CommandLine helped =
        CommandLine::parse(CommandLine::arguments(4, help), "/usr/bin/y.ini");
    EXPECT_NE(helped.text().toStdString().find("Reminder file: " + absolute + "\n"),
              std::string::npos)
        << helped.text().toStdString();
    // The same relative path with a command that uses the file: reminderFile() must give the very
    // path the help printed above.
    const char* list[] = {"memvane", "--list", "--file", "x.ini"};
    EXPECT_EQ(CommandLine::parse(CommandLine::arguments(4, list)).reminderFile().toStdString(),
              absolute);
}

// What is printed goes to the stream it belongs on; output that does not
// reach its file (here a full disk) is a failure, said on the other stream.
TEST(CommandLineTest, PrintFailsWhenTheOutputIsLost) {
    const char* version[] = {"memvane", "--version"};
    const CommandLine line = CommandLine::parse(CommandLine::arguments(2, version));
    // /dev/full is a Linux device that opens normally but fails writes with "No space left on
    // device". A text as short as the version stays in the stream's buffer at first, so print has
    // to flush before it can notice the loss and return 1.
    std::ofstream full("/dev/full");
    ASSERT_TRUE(full.is_open());
    std::ostringstream err;
    EXPECT_EQ(line.print(full, err), 1);
    EXPECT_NE(err.str().find("standard output: No space left on device"), std::string::npos)
        << err.str();

    // The counterpart with a working stream: the same object prints in full and returns 0, so the
    // 1 above came from the lost output and not from the command line.
    std::ostringstream out;
    std::ostringstream noError;
    EXPECT_EQ(line.print(out, noError), 0);
    EXPECT_EQ(out.str(), "memvane " MEMVANE_VERSION "\n");
    EXPECT_EQ(noError.str(), "");
}

// The one line that says what is wrong stays in sight: the usage, many
// lines long, is only pointed to.
TEST(CommandLineTest, AUsageErrorGoesToTheErrorStreamWithAPointerToTheHelp) {
    const char* bogus[] = {"memvane", "--bogus"};
    std::ostringstream out;
    std::ostringstream err;
    // Both streams are compared whole, unlike in the table, so any further line in the error
    // output would fail here. The name in the pointer is argv[0] as given, "memvane" without a
    // folder.
    EXPECT_EQ(CommandLine::parse(CommandLine::arguments(2, bogus)).print(out, err), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(), "Unknown option 'bogus'.\nRun 'memvane --help' for the usage.\n");
}

// The reminder file's path stays on its line however long it is, so that it
// can be copied from the terminal; the text around it is wrapped still.
TEST(CommandLineTest, HelpKeepsALongReminderFilePathWhole) {
    const char* argv[] = {"/usr/bin/memvane", "--help"};
    // The path has 79 characters and "Reminder file: " another 15, so the line reaches 94 columns.
    // The blanks inside the path are places where ordinary wrapping could break it.
    const QString path = QStringLiteral(
        "/tmp/memvane-system-pq6w49c7/home/.local/share/memvane/with a blank/Memvane.ini");
    const std::string text =
        CommandLine::parse(CommandLine::arguments(2, argv), path).text().toStdString();
    // The newline on each side shows that the path was neither broken nor joined with the text
    // around it.
    EXPECT_NE(text.find("\nReminder file: " + path.toStdString() + "\n"), std::string::npos)
        << text;
    // Shows that wrapping is still at work: the line up to "lies in a" takes 78 columns, and a
    // blank with "folder" would bring it to 85.
    EXPECT_NE(text.find("\nWithout --file it is Memvane.ini beside the program when the program "
                        "lies in a\nfolder"),
              std::string::npos)
        << text;
}

// Each line fits a terminal of 80 columns, and the help shows how a key
// that --add prints is used.
TEST(CommandLineTest, HelpFitsEightyColumnsAndShowsExamples) {
    const char* argv[] = {"/usr/bin/memvane", "--help"};
    // A short path is chosen on purpose for the width check: the reminder file's line is exempt
    // from wrapping and here takes just 57 columns.
    const std::string text = CommandLine::parse(CommandLine::arguments(2, argv),
                                                QStringLiteral("/home/ann/.local/share/memvane/"
                                                               "Memvane.ini"))
                                 .text()
                                 .toStdString();
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // Counts bytes, which equal columns as long as the English help is plain ASCII.
        EXPECT_LE(line.size(), 80u) << line;
    }
    // The examples are searched from their heading on, so the same option names in the list of
    // options cannot satisfy the checks.
    std::size_t from = text.find("Examples:");
    ASSERT_NE(from, std::string::npos) << text;
    // The key stands second, right after the add that prints it, and comes back in the move and
    // the delete. As the search goes forward, this checks that a reader sees the key before it is
    // used.
    for (const char* example :
         {"memvane --add \"Tea is ready\" --in 10m", "20270105143000",
          "--at \"2027-01-05 09:00\" --every weekday", "memvane --list",
          "memvane --move 20270105143000 --in 1h", "memvane --delete 20270105143000"}) {
        const std::size_t at = text.find(example, from);
        EXPECT_NE(at, std::string::npos) << example << " in:\n" << text;
        from = at == std::string::npos ? from : at;
    }
}

TEST(CommandLineTest, UsageHidesQtsOwnOptions) {
    const char* argv[] = {"memvane", "--help"};
    const std::string text =
        CommandLine::parse(CommandLine::arguments(2, argv)).text().toStdString();
    // The words are searched without dashes, anywhere in the help, so ordinary text using one of
    // them would fail too. The search respects case: "Displays" with a capital does not match
    // "display".
    for (const char* qtOption : {"platform", "display", "style", "reverse"}) {
        EXPECT_EQ(text.find(qtOption), std::string::npos) << qtOption << " in:\n" << text;
    }
}

// The real program, with no display of any kind: what it prints and how it
// ends show that it never made its application object (which needs one) and
// so never reached a running Memvane either.
struct ProgramCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    const char* argument;
    int exitCode;
    const char* stdoutHolds;  // nullptr: stdout stays empty
    const char* stderrHolds;  // nullptr: stderr stays empty
};

void PrintTo(const ProgramCase& row, std::ostream* os) {
    *os << row.name;
}

class ProgramCommandLineTest : public ::testing::TestWithParam<ProgramCase> {};

// Starts the built program with one argument and compares how it ended and what it wrote on each
// stream.
TEST_P(ProgramCommandLineTest, EndsWithoutADisplay) {
    const ProgramCase& row = GetParam();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only these variables are taken out; the rest of the environment stays as the test found it.
    // QT_QPA_PLATFORM has to go as well, since a value such as offscreen would let an application
    // object start without a display.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        environment.remove(QString::fromLatin1(name));
    }
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MEMVANE_PROGRAM), {QString::fromLatin1(row.argument)});
    // Also fails when the program could not be started. The limit is 30 seconds; if the test gives
    // up, the QProcess destructor kills the program.
    ASSERT_TRUE(program.waitForFinished(30000)) << "the program did not end";

    const std::string out = program.readAllStandardOutput().toStdString();
    const std::string err = program.readAllStandardError().toStdString();
    // Checked before the exit code, which means something only after a normal end. A program that
    // aborts for want of a display would show up here as a crash.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << err;
    EXPECT_EQ(program.exitCode(), row.exitCode) << err;
    if (row.stdoutHolds == nullptr) {
        EXPECT_EQ(out, "");
    } else {
        EXPECT_NE(out.find(row.stdoutHolds), std::string::npos) << out;
    }
    if (row.stderrHolds == nullptr) {
        EXPECT_EQ(err, "");
    } else {
        // An error must bring its message and the pointer to the help but not the usage itself.
        // "Usage: " with its capital and colon does not match the words "for the usage." in the
        // pointer.
        EXPECT_NE(err.find(row.stderrHolds), std::string::npos) << err;
        EXPECT_NE(err.find("--help' for the usage."), std::string::npos) << err;
        EXPECT_EQ(err.find("Usage: "), std::string::npos) << err;
    }
}

// Help and version belong on standard output with exit code 0, a usage error on standard error
// with 2; in each row the other stream must stay empty.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramCommandLineTest,
                         ::testing::Values(ProgramCase{"Help", "--help", 0, "Usage: ", nullptr},
                                           ProgramCase{"Version", "--version", 0,
                                                       "memvane " MEMVANE_VERSION "\n", nullptr},
                                           ProgramCase{"UnknownOption", "--bogus", 2, nullptr,
                                                       "Unknown option 'bogus'."}),
                         [](const ::testing::TestParamInfo<ProgramCase>& row) {
                             return std::string(row.param.name);
                         });

}  // namespace
}  // namespace memvane

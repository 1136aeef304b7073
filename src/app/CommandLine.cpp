/*
 * Turns the arguments of the process into one CommandLine value and writes the texts that need no
 * running program. arguments() decodes argv, parse() describes the options to Qt's parser and
 * checks how they combine, and the result holds one action with the values that belong to it.
 * Help, version and usage errors are carried as finished text, which print() sends to the right
 * stream and turns into an exit status. parse() itself prints nothing and never ends the process.
 * The free functions above it build and wrap those texts.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLatin1StringView>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "MemvaneIdentity.h"
#include "app/StandardStreams.h"

namespace memvane {

namespace {

// Both statuses are described to the user in exitStatusText(); a change here needs the same change
// there.
constexpr int kUsageErrorExitCode = 2;
constexpr int kLostOutputExitCode = 1;
// The columns of a terminal that --help fits in.
constexpr qsizetype kHelpWidth = 80;

// The options of QGuiApplication, its X11 platform and QApplication. Qt takes
// them out of the arguments when the application object is made, after this
// parse; they are accepted here so that they still reach it.
constexpr std::array kQtOptionsWithValue{
    "platform",        "platformpluginpath", "platformtheme", "plugin",  "qmljsdebugger",
    "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "display", "session",
    "style",           "stylesheet"};
// These take no value. Listed among the options with a value, they would swallow the argument that
// follows them.
constexpr std::array kQtFlags{"reverse", "widgetcount"};

// A null `valueName` makes the option a flag; a name, whatever its words, makes it take a value.
// Without one, "-platform offscreen" would leave "offscreen" behind as a positional argument, and
// parse() would refuse it.
void addHiddenOption(QCommandLineParser& parser, const char* name, const char* valueName) {
    QCommandLineOption option(QString::fromLatin1(name));
    if (valueName != nullptr) {
        option.setValueName(QString::fromLatin1(valueName));
    }
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
}

// The usage names the program as it was started.
QString usage(const QCommandLineParser& parser, const QStringList& arguments) {
    // helpText() only returns the text, where showHelp() would print it and end the process. The
    // caller still has to wrap it and add to it.
    QString text = parser.helpText();
    // Without an application object Qt has no program name to give.
    const QString program = arguments.isEmpty() ? QStringLiteral("memvane") : arguments.first();
    text.replace(QLatin1StringView("<executable_name>"), program);
    return text;
}

// The error and where the usage is, not the usage itself: the help's many
// lines would scroll the one that says what is wrong out of sight.
QString errorAndHint(const QString& error, const QStringList& arguments) {
    const QString program = arguments.isEmpty() ? QStringLiteral("memvane") : arguments.first();
    // The hint brings its own line end, so print() can write the result as it stands.
    return error + QLatin1Char('\n') +
           CommandLine::tr("Run '%1 --help' for the usage.\n").arg(program);
}

// Where a line that runs past the width goes on: under the description of
// an option line of Qt's ("  --add <text>   Files a ...") or of an exit
// status ("  2  Bad input: ..."), else under its own first word.
qsizetype continuationIndent(const QString& line) {
    // -1 for an empty or blank line, which the last line of the function turns into an indent of
    // 0.
    const qsizetype first = line.indexOf(QRegularExpression(QStringLiteral("\\S")));
    // The option part ends at the first run of two or more blanks, so the single blank in "--add
    // <text>" does not end it. The lookahead keeps the first letter of the description out of the
    // match, whose length is then the column of the description: "  2  Bad input" gives 2 + 1 + 2
    // = 5.
    static const QRegularExpression kDescription(QStringLiteral("^ +(-\\S.*?|\\d)  +(?=\\S)"));
    const QRegularExpressionMatch option = kDescription.match(line);
    return option.hasMatch() ? option.capturedLength() : std::max<qsizetype>(first, 0);
}

// The text with every line that is longer than `width` broken at blanks,
// its continuations indented to go on under it: a translation may be longer
// than the English that Qt and this file wrap, and a terminal of 80 columns
// would break it in the middle of a word.
QString wrapped(const QString& text, qsizetype width) {
    // Splitting keeps empty lines and joining puts back the same line ends, so blank lines and a
    // final newline come through unchanged. A line of at most `width` characters is copied as it
    // is.
    QStringList lines;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Measured once, on the whole line, so that all its continuations start in the same
        // column.
        const QString indent(continuationIndent(line), QLatin1Char(' '));
        while (line.size() > width) {
            // The search runs backwards from index `width` itself: with a width of 80, a blank at
            // index 80 still counts and leaves a head of exactly 80 characters.
            qsizetype cut = line.lastIndexOf(QLatin1Char(' '), width);
            // A blank inside the indent, or none at all (-1), is no place to cut: on a
            // continuation the head would be only blanks and the rest as long as before, so the
            // loop would not end. The line is cut after the overlong word instead, and when no
            // blank follows it stays whole. A cut beyond the indent takes away more than the new
            // indent adds, so the line gets shorter each time.
            if (cut <= indent.size()) {
                cut = line.indexOf(QLatin1Char(' '), width);
                if (cut < 0) {
                    break;
                }
            }
            QString head = line.first(cut);
            // The cut is at the last blank of a run, so the others of that run may still stand at
            // the end of the head.
            while (head.endsWith(QLatin1Char(' '))) {
                head.chop(1);
            }
            lines.append(head);
            const QString rest = line.mid(cut).trimmed();
            line = indent + rest;
        }
        lines.append(line);
    }
    return lines.join(QLatin1Char('\n'));
}

// The path as the program opens it: a relative one from the folder it was
// started in, as given when that folder is gone.
QString absolutePath(const QString& path) {
    // With an error code the call reports a missing working folder instead of throwing. The file
    // need not exist: "a.ini" typed in /home/x becomes /home/x/a.ini.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.toStdString(), error);
    return error ? path : QString::fromStdString(absolute.string());
}

// A few commands as they are typed; the key that --add prints is what
// --move and --delete take.
QString examplesText() {
    // The indents matter to wrapped(): an overlong command goes on at column 2 and an overlong
    // explanation at column 6, each under its own first word.
    return CommandLine::tr(
        "\nExamples:\n"
        "  memvane --add \"Tea is ready\" --in 10m\n"
        "      Files a reminder in 10 minutes and prints its key, such as 20270105143000.\n"
        "  memvane --add \"Stand-up meeting\" --at \"2027-01-05 09:00\" --every weekday\n"
        "      Reminds at 9:00 every Monday to Friday from January 5, 2027.\n"
        "  memvane --list\n"
        "      Prints every reminder with its date.\n"
        "  memvane --move 20270105143000 --in 1h\n"
        "      Files the reminder of that key again an hour from now.\n"
        "  memvane --delete 20270105143000\n"
        "      Deletes the reminder of that key.\n");
}

// What the exit status says; the manual page takes it from here.
QString exitStatusText() {
    // Each status starts with blanks, one digit and two blanks, the form that continuationIndent()
    // recognises. The hand-made continuations use the same five blanks, so a line that wrapped()
    // breaks in a longer translation still lines up with them.
    return CommandLine::tr(
        "\nExit status:\n"
        "  0  Done.\n"
        "  1  A failure: the reminder file could not be read or changed (or has\n"
        "     reached its size limit), no running Memvane opened its window, a\n"
        "     Memvane running on the same file does not answer, or what was to be\n"
        "     printed did not reach standard output (a reminder is filed or moved all\n"
        "     the same, and the message names its key).\n"
        "  2  Bad input: an option that is unknown or incomplete, a date, time or\n"
        "     duration that cannot be read or does not exist (2025-02-30, a time that\n"
        "     the clocks skip), a repeat that --every does not understand, a text of\n"
        "     only blanks for --add, or no reminder (or a minute of several) at the\n"
        "     date given to --delete or --move; nothing is written.\n");
}

}  // namespace

// Sets only what help, version and usage errors need; for the other actions parse() fills in the
// remaining fields afterwards.
CommandLine::CommandLine(Action action, QString text) : action_(action), text_(std::move(text)) {}

// The order of the checks decides which answer wins. An argument Qt cannot parse comes first, then
// --help, then --version, and only then the rules on combinations: "--help --at x --in y" prints
// the help, while "--help --nonsense" is a usage error. `arguments` starts with the program's
// name, and `defaultReminderFile` serves only to be shown in the help.
CommandLine CommandLine::parse(const QStringList& arguments, const QString& defaultReminderFile) {
    QCommandLineParser parser;
    // Qt's own options are single-dash words.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        CommandLine::tr("Memvane: small reminders that wait in the notification area.\n"
                        "Without options it starts in the tray, or opens the reminder window "
                        "of the Memvane already running.\n"
                        "--list names each reminder by its date; --move and --delete change or "
                        "cancel the reminder of a date, and a Memvane running on the file follows "
                        "at once."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  CommandLine::tr("Displays this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     CommandLine::tr("Displays version information."));
    // The last text, the value's name, is what makes an option take a value; --list, --due and
    // --open have none and are flags. The second argument of tr() is a note for translators and is
    // not printed.
    const QCommandLineOption file(
        QStringLiteral("file"),
        CommandLine::tr("Uses the reminder file <path> instead of the default one; a Memvane "
                        "running on another file is a separate program."),
        CommandLine::tr("path", "the value of an option in --help"));
    const QCommandLineOption add(
        QStringLiteral("add"),
        CommandLine::tr("Files a reminder with <text> (a line break as a real newline) at the "
                        "time given with --at or --in, and prints its key: its date and time as "
                        "YYYYMMDDHHMMSS, by which --move and --delete name it. A key already taken "
                        "moves on to the next free second of its minute, as in the window."),
        CommandLine::tr("text", "the value of an option in --help"));
    const QCommandLineOption at(
        QStringLiteral("at"),
        CommandLine::tr("With --add or --move: the local date and time, \"YYYY-MM-DD HH:MM\" "
                        "or \"YYYY-MM-DD HH:MM:SS\" (seconds 0 when left out)."),
        CommandLine::tr("time", "the value of an option in --help"));
    const QCommandLineOption in(
        QStringLiteral("in"),
        CommandLine::tr("With --add or --move: the time from now, as numbers with d, h, m or s "
                        "in that order: 10m, 2h, 1d, 1h30m, 90s."),
        CommandLine::tr("duration", "the value of an option in --help"));
    const QCommandLineOption every(
        QStringLiteral("every"),
        CommandLine::tr("With --add: repeats the reminder every day, weekday (Monday to Friday), "
                        "week, month (from the 29th to the 31st, not in the months without that "
                        "day), month-end (the last day of every month) or year, or by <rule>, a "
                        "recurrence rule of iCalendar (RFC 5545) such as "
                        "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,TH. Deleting it in the "
                        "window files its next occurrence after the present moment; --move moves "
                        "one occurrence; --delete ends the series."),
        CommandLine::tr("rule", "the value of an option in --help"));
    const QCommandLineOption move(
        QStringLiteral("move"),
        CommandLine::tr("Files the reminder of <date> (as for --delete) again, with its text, at "
                        "the time given with --at or --in, and prints its new key. A key already "
                        "taken moves on to the next free second of its minute."),
        CommandLine::tr("date", "the value of an option in --help"));
    const QCommandLineOption remove(
        QStringLiteral("delete"),
        CommandLine::tr("Deletes the reminder of <date>: its key as --add and --move print it "
                        "(20270105143000), its date as --list prints it (\"2027-01-05 "
                        "14:30:00\"), or its minute (\"2027-01-05 14:30\") when that minute "
                        "holds no other reminder."),
        CommandLine::tr("date", "the value of an option in --help"));
    const QCommandLineOption list(
        QStringLiteral("list"),
        CommandLine::tr("Prints every reminder in file order, one per line: its date "
                        "(YYYY-MM-DD HH:MM:SS), a tab and its text, in which a backslash is "
                        "written \\\\, a line break \\n, a tab \\t and any other control "
                        "character \\xHH (its code in two hexadecimal digits); for a repeating "
                        "reminder then a tab and how it repeats: \"every week\", or its rule."));
    const QCommandLineOption due(QStringLiteral("due"),
                                 CommandLine::tr("With --list: only the reminders that are due."));
    const QCommandLineOption open(
        QStringLiteral("open"),
        CommandLine::tr("Opens the reminder window of the running Memvane."));
    // The help lists the options in the order they are added. Names must be unique across these
    // and the hidden Qt options, since addOption() turns down a name that is already in use.
    parser.addOption(help);
    parser.addOption(version);
    for (const QCommandLineOption* option :
         {&file, &add, &at, &in, &every, &move, &remove, &list, &due, &open}) {
        parser.addOption(*option);
    }
    for (const char* name : kQtOptionsWithValue) {
        addHiddenOption(parser, name, "value");
    }
    for (const char* name : kQtFlags) {
        addHiddenOption(parser, name, nullptr);
    }

    // parse() only reports a failure, where process() would print the message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        return {Action::UsageError, errorAndHint(parser.errorText(), arguments)};
    }
    // Worked out before the help is handled, because the help shows it. The default is taken as
    // the caller gave it.
    const QString reminderFile =
        parser.isSet(file) ? absolutePath(parser.value(file)) : defaultReminderFile;
    if (parser.isSet(help)) {
        // The file's line is left whole: a path broken at the width could
        // not be copied from the terminal.
        QString text = wrapped(usage(parser, arguments), kHelpWidth);
        if (!reminderFile.isEmpty()) {
            text += CommandLine::tr("\nReminder file: %1\n").arg(reminderFile);
        }
        QString rest = CommandLine::tr(
            "Without --file it is Memvane.ini beside the program when the program lies in a\n"
            "folder of its own that you may write to (every save replaces the file, which\n"
            "needs the folder; a folder without any write bit counts as not writable, for\n"
            "root too). A program in the system's folders (/usr/bin, /usr/local/bin, /bin,\n"
            "...) never keeps its reminders there: for every user, root too, it is\n"
            "$XDG_DATA_HOME/memvane/Memvane.ini, by default and when $XDG_DATA_HOME is not\n"
            "an absolute path ~/.local/share/memvane/Memvane.ini.\n"
            "A repeating reminder is an occurrence in section [Reminders], as any other, and\n"
            "its rule in section [Repeat] under the same key, so a Windows Memvane still\n"
            "shows and deletes each occurrence (deleting or moving one there ends the\n"
            "series). Occurrences keep their local time of day when the clocks change.\n");
        rest += CommandLine::tr(
            "A due reminder makes a sound once. To turn it off, write enabled=false in\n"
            "section [Sound] of $XDG_CONFIG_HOME/memvane/memvane.conf, by default\n"
            "~/.config/memvane/memvane.conf (never in the reminder file).\n");
        rest += examplesText();
        rest += exitStatusText();
        return {Action::Help, text + wrapped(rest, kHelpWidth)};
    }
    if (parser.isSet(version)) {
        return {Action::Version,
                QStringLiteral("memvane %1\n").arg(QString::fromUtf8(kProgramVersion))};
    }
    // No command takes bare words. A text without quotes ends up here: "--add Tea is ready --in
    // 10m" files nothing and complains about 'is'.
    if (!parser.positionalArguments().isEmpty()) {
        const QString error = CommandLine::tr("Unexpected argument '%1'.")
                                  .arg(parser.positionalArguments().constFirst());
        return {Action::UsageError, errorAndHint(error, arguments)};
    }
    // The return type is spelled out because a lambda cannot deduce one from a braced list.
    const auto refuse = [&](const QString& error) -> CommandLine {
        return {Action::UsageError, errorAndHint(error, arguments)};
    };
    // Counts the different commands, not how often each is given: "--add a --add b" counts as one
    // here and is refused by the loop on repeated options below. Zero is allowed and means a plain
    // start.
    int commands = 0;
    for (const QCommandLineOption* command : {&add, &move, &remove, &list, &open}) {
        commands += int(parser.isSet(*command));
    }
    if (commands > 1) {
        return refuse(
            CommandLine::tr("Give only one of --add, --move, --delete, --list and --open."));
    }
    // From here on at most one of the two is set, so the checks for --add and --move only have to
    // rule out that both are missing.
    if (parser.isSet(at) && parser.isSet(in)) {
        return refuse(CommandLine::tr("--at and --in exclude each other."));
    }
    if (parser.isSet(add) && !parser.isSet(at) && !parser.isSet(in)) {
        return refuse(CommandLine::tr("--add needs either --at or --in."));
    }
    if (parser.isSet(move) && !parser.isSet(at) && !parser.isSet(in)) {
        return refuse(CommandLine::tr("--move needs either --at or --in."));
    }
    if (!parser.isSet(add) && !parser.isSet(move) && (parser.isSet(at) || parser.isSet(in))) {
        return refuse(CommandLine::tr("--at and --in go with --add or --move."));
    }
    if (!parser.isSet(add) && parser.isSet(every)) {
        return refuse(CommandLine::tr("--every goes with --add."));
    }
    if (!parser.isSet(list) && parser.isSet(due)) {
        return refuse(CommandLine::tr("--due goes with --list."));
    }
    // value() returns the last of several values, so without this check "--in 10m --in 2h" would
    // quietly mean two hours. Flags are left out, as repeating them changes nothing.
    for (const QCommandLineOption* option : {&file, &add, &at, &in, &every, &move, &remove}) {
        if (parser.values(*option).size() > 1) {
            return refuse(
                CommandLine::tr("--%1 is given more than once.").arg(option->names().first()));
        }
    }
    // Looks at the value as typed, not at the path made from it above.
    if (parser.isSet(file) && parser.value(file).isEmpty()) {
        return refuse(CommandLine::tr("--file needs a path."));
    }
    // A reminder with nothing to read would pop up and say nothing.
    if (parser.isSet(add) && parser.value(add).trimmed().isEmpty()) {
        return refuse(CommandLine::tr("--add needs a text that is not only blanks."));
    }
    // Stays empty without --every. The rule is parsed here, so a bad one is a usage error before
    // any command runs; times, durations and dates are passed on as typed.
    std::optional<RepeatRule> repeat;
    if (parser.isSet(every)) {
        repeat = RepeatRule::fromArgument(parser.value(every).toStdString());
        if (!repeat) {
            return refuse(CommandLine::tr("--every: '%1' is no repeat Memvane understands: give "
                                          "day, weekday, week, month, month-end or year, or a "
                                          "recurrence rule such as FREQ=WEEKLY;BYDAY=MO,TH.")
                              .arg(parser.value(every)));
        }
    }

    // At most one command is set by now, so the order of the tests does not matter. With none, as
    // with --file alone, the action stays Run.
    Action action = Action::Run;
    if (parser.isSet(add)) {
        action = Action::Add;
    } else if (parser.isSet(move)) {
        action = Action::Move;
    } else if (parser.isSet(remove)) {
        action = Action::Delete;
    } else if (parser.isSet(list)) {
        action = Action::List;
    } else if (parser.isSet(open)) {
        action = Action::Open;
    }
    CommandLine result(action, QString());
    // Empty without --file, so the caller can tell a chosen file from the default one.
    result.reminderFile_ = parser.isSet(file) ? reminderFile : QString();
    // Kept with the blanks at its ends; the check above trimmed only a copy.
    result.addText_ = parser.value(add);
    // --move and --delete share this field, since only one of them can be given. It is empty for
    // the other actions.
    result.reminderDate_ = parser.isSet(move) ? parser.value(move) : parser.value(remove);
    // Needed beside at_, because value() gives an empty string both for a missing --at and for an
    // empty one. When it is false for --add or --move, --in was given.
    result.hasAt_ = parser.isSet(at);
    result.at_ = parser.value(at);
    result.in_ = parser.value(in);
    result.dueOnly_ = parser.isSet(due);
    result.repeat_ = std::move(repeat);
    return result;
}

// Works without an application object, so the arguments can be parsed before one exists. The
// program's name stays in front, where parse() and the usage texts expect it.
QStringList CommandLine::arguments(int argc, const char* const* argv) {
    QStringList list;
    list.reserve(argc);
    for (int i = 0; i < argc; ++i) {
        list.append(QString::fromLocal8Bit(argv[i]));
    }
    return list;
}

// Depends on the action alone and cannot know of output that was lost; after printing, the value
// that print() returns is the one to use.
int CommandLine::exitCode() const {
    return action_ == Action::UsageError ? kUsageErrorExitCode : 0;
}

int CommandLine::print(std::ostream& out, std::ostream& err) const {
    const QByteArray bytes = text_.toLocal8Bit();
    // An error leaves `out` untouched, so a script that reads standard output does not take the
    // message for a result.
    if (action_ == Action::UsageError) {
        err << bytes.constData();
        return exitCode();
    }
    out << bytes.constData();
    std::string why;
    // Asked only after the text is written. A failure turns a successful help or version into
    // status 1, with the reason from `why` on `err`.
    if (!outputReachedItsFile(out, why)) {
        // The words --list uses for the same failure.
        err << "memvane: "
            << QCoreApplication::translate("ShellCommands",
                                           "could not write to standard output: %1")
                   .arg(QString::fromStdString(why))
                   .toStdString()
            << "\n";
        return kLostOutputExitCode;
    }
    return exitCode();
}

}  // namespace memvane

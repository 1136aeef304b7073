#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <iosfwd>
#include <optional>

#include "store/RepeatRule.h"

namespace memvane {

// What the command line asks for, worked out before anything of the
// desktop is touched: asking for help or the version needs no display and
// leaves a running Memvane alone.
class CommandLine final {
    // The usage and the messages are in the user's language.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    enum class Action {
        Run,         // start in the tray (or open the running program's window)
        Help,        // print the usage and end
        Version,     // print the version and end
        UsageError,  // print what is wrong and where the usage is, and end
        Add,         // file a reminder (--add with --at or --in) and end
        Delete,      // delete the reminder of a second (--delete) and end
        Move,        // file a reminder again (--move with --at or --in) and end
        List,        // print the reminders (--list, --due) and end
        Open,        // open the running program's reminder window and end
    };

    // `arguments` as main() gets them, the program's name first. Qt's own
    // options (-platform, -display, -style, ...) are accepted and left to Qt.
    // The usage ends with the reminder file in use: the one given with
    // --file (absolute, as reminderFile() gives it), else defaultReminderFile
    // (left out when that is empty); then what the exit status says.
    static CommandLine parse(const QStringList& arguments, const QString& defaultReminderFile = {});
    static QStringList arguments(int argc, const char* const* argv);

    Action action() const { return action_; }
    // What is printed: the usage or the version for stdout, or the error
    // with a line that points to --help for stderr. Empty for Run.
    const QString& text() const { return text_; }
    // 0 for Run, Help and Version; 2 for a usage error.
    int exitCode() const;
    // Prints text() to the stream it belongs on (`out` for the usage and the
    // version, `err` for a usage error) and gives exitCode(); 1, said on
    // `err`, when the usage or the version did not reach out's file.
    int print(std::ostream& out, std::ostream& err) const;

    // The file given with --file, made absolute from the present folder as
    // the program opens it; empty when none was given.
    const QString& reminderFile() const { return reminderFile_; }
    // Add: the text (never empty nor only blanks) and exactly one of the
    // two moments, as given; they are checked when the reminder is filed.
    // Move takes one of the two moments as well.
    const QString& addText() const { return addText_; }
    const QString& at() const { return at_; }
    const QString& in() const { return in_; }
    bool hasAt() const { return hasAt_; }
    // Add: the rule given with --every, checked already; none without it.
    const std::optional<RepeatRule>& repeat() const { return repeat_; }
    // Delete and Move: the key, date or minute of the reminder meant, as
    // given; it is checked when the command runs.
    const QString& reminderDate() const { return reminderDate_; }
    // List: only the due reminders.
    bool dueOnly() const { return dueOnly_; }

private:
    CommandLine(Action action, QString text);

    Action action_;
    QString text_;
    QString reminderFile_;
    QString addText_;
    QString reminderDate_;
    QString at_;
    QString in_;
    bool hasAt_ = false;
    bool dueOnly_ = false;
    std::optional<RepeatRule> repeat_;
};

}  // namespace memvane

#pragma once

#include <QString>
#include <QStringList>

namespace memvane {

// What the command line asks for, worked out before anything of the
// desktop is touched: asking for help or the version needs no display and
// leaves a running Memvane alone.
class CommandLine final {
public:
    enum class Action {
        Run,         // start in the tray (or open the running program's window)
        Help,        // print the usage and end
        Version,     // print the version and end
        UsageError,  // print what is wrong and the usage, and end
    };

    // `arguments` as main() gets them, the program's name first. Qt's own
    // options (-platform, -display, -style, ...) are accepted and left to Qt.
    static CommandLine parse(const QStringList& arguments);
    static QStringList arguments(int argc, const char* const* argv);

    Action action() const { return action_; }
    // What is printed: the usage or the version for stdout, or the error
    // with the usage for stderr. Empty for Run.
    const QString& text() const { return text_; }
    // 0 for Run, Help and Version; 2 for a usage error.
    int exitCode() const;
    // Prints text() to the stream it belongs on and gives exitCode().
    int print() const;

private:
    CommandLine(Action action, QString text);

    Action action_;
    QString text_;
};

}  // namespace memvane

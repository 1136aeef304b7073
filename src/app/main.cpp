// Memvane: a reminder utility that lives in the notification area.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QObject>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <memory>
#include <string>
#include <utility>

#include "app/CommandLine.h"
#include "app/ShellCommands.h"
#include "app/StandardStreams.h"
#include "platform/Application.h"
#include "platform/CanberraSoundPlayer.h"
#include "platform/DefaultReminderFileLocation.h"
#include "platform/DesktopNotifier.h"
#include "platform/InstanceClient.h"
#include "platform/InstanceServer.h"
#include "platform/OpenFileLimit.h"
#include "platform/SessionEnd.h"
#include "platform/Translation.h"
#include "platform/UnixSignalWatcher.h"
#include "platform/WakeWatch.h"
#include "store/LocaleValues.h"
#include "store/ReminderBook.h"
#include "store/SystemClock.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderForm.h"

namespace memvane {
namespace {

// The file --file names, else the default one.
ReminderFileLocation reminderFileLocation(const CommandLine& commandLine,
                                          const ReminderFileLocation& defaultLocation) {
    return commandLine.reminderFile().isEmpty()
               ? defaultLocation
               : ReminderFileLocation{commandLine.reminderFile().toStdString(), false};
}

// A command that ends without a window (--help, --version, --list, --add,
// --move, --delete, --open, or a usage error); the application object
// exists, without a display.
int runShellCommand(const CommandLine& commandLine, const ReminderFileLocation& defaultLocation) {
    const ReminderFileLocation location = reminderFileLocation(commandLine, defaultLocation);
    switch (commandLine.action()) {
        case CommandLine::Action::List:
            return runListCommand(commandLine, ReminderBook(location), SystemClock(), std::cout,
                                  std::cerr);
        case CommandLine::Action::Add:
        case CommandLine::Action::Move:
        case CommandLine::Action::Delete: {
            // The change goes through the book in this process, under the
            // file's lock; a program running on the file is then asked to
            // check at once, and its window, icon and notifications follow.
            ReminderBook book(location);
            const auto askForCheck = [&location]() -> std::string {
                // Without a session bus no running program can be told, nor
                // found: its next regular check sees the change.
                if (!QDBusConnection::sessionBus().isConnected()) {
                    return {};
                }
                const InstanceClient::Answer answer = InstanceClient(location.file).check();
                return answer.outcome == InstanceClient::Answer::Outcome::Failed
                           ? answer.error.toStdString()
                           : std::string();
            };
            if (commandLine.action() == CommandLine::Action::Delete) {
                return runDeleteCommand(commandLine, book, askForCheck, std::cerr);
            }
            if (commandLine.action() == CommandLine::Action::Move) {
                return runMoveCommand(commandLine, book, std::time(nullptr), askForCheck, std::cout,
                                      std::cerr);
            }
            return runAddCommand(commandLine, book, std::time(nullptr), askForCheck, std::cout,
                                 std::cerr);
        }
        case CommandLine::Action::Open:
            return runOpenCommand(location.file, std::cerr);
        case CommandLine::Action::Run:
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
        case CommandLine::Action::UsageError:
            break;
    }
    return commandLine.print(std::cout, std::cerr);
}

}  // namespace
}  // namespace memvane

// An error that keeps the program from starting (no /proc to find the
// reminder file by, no file descriptor left) ends it with a message and
// status 1 instead of an abort.
int main(int argc, char** argv) try {
    using namespace memvane;

    // Before any file is opened: none may take the number of a closed
    // standard output and receive what is printed.
    occupyClosedStandardDescriptors();
    std::setlocale(LC_ALL, "");
    const ReminderFileLocation defaultLocation = defaultReminderFileLocation();
    const QStringList arguments = CommandLine::arguments(argc, argv);
    const QString defaultFile = QString::fromStdString(defaultLocation.file.string());
    // --help and --version end here: no display, no running instance.
    if (const CommandLine parsed = CommandLine::parse(arguments, defaultFile);
        parsed.action() != CommandLine::Action::Run) {
        // What a command prints is in the user's language, which needs an
        // application object (no display); the session bus needs one too.
        const QCoreApplication core(argc, argv);
        const Translation translation(userLanguages());
        return runShellCommand(CommandLine::parse(arguments, defaultFile), defaultLocation);
    }
    const CommandLine commandLine = CommandLine::parse(arguments, defaultFile);
    const ReminderFileLocation location = reminderFileLocation(commandLine, defaultLocation);
    requireOpenFileLimit();
    Application application(argc, argv);
    const Translation translation(userLanguages());

    // A second start on the same reminder file opens the running program's
    // reminder window instead of adding a second icon; it never adds one.
    InstanceServer instanceServer(location.file);
    switch (instanceServer.claim()) {
        case InstanceServer::Claim::Run:
            break;
        case InstanceServer::Claim::Opened:
            return 0;
        case InstanceServer::Claim::Refused:
            return 1;
    }

    // Created in this order and all hidden; the reminder window is the
    // main window.
    const SystemClock clock;
    TReminderForm reminderForm(
        ReminderFormContext{clock, readSystemLocaleValues(), location.file, location.inUserData});
    TAboutForm aboutForm;
    TPendingRemindersForm pendingRemindersForm;
    reminderForm.setAboutForm(&aboutForm);
    reminderForm.setPendingRemindersForm(&pendingRemindersForm);
    // Due reminders reach the desktop's notifications too, and make a sound
    // that the program plays itself where the notification server plays
    // none.
    auto notifier = std::make_unique<DesktopNotifier>();
    notifier->setSoundPlayer(std::make_unique<CanberraSoundPlayer>());
    reminderForm.setNotifier(std::move(notifier));

    QObject::connect(&instanceServer, &InstanceServer::openRequested, &reminderForm,
                     &TReminderForm::open);
    // `memvane --add`, `--move` or `--delete` has changed the file: the due
    // check sees it at once.
    QObject::connect(&instanceServer, &InstanceServer::checkRequested, &reminderForm,
                     &TReminderForm::requestQuickCheck);

    // Right after a sleep, a reminder that came due during it shows at once.
    const WakeWatch wakeWatch;
    QObject::connect(&wakeWatch, &WakeWatch::woken, &reminderForm,
                     &TReminderForm::requestQuickCheck);

    // The usual ways to end a Linux desktop program end it like "E&xit".
    UnixSignalWatcher signalWatcher({SIGTERM, SIGINT, SIGHUP});
    QObject::connect(&signalWatcher, &UnixSignalWatcher::signalReceived, &reminderForm,
                     [&reminderForm](int) { reminderForm.quit(); });

    // The end of the session asks the same question as a close request.
    connectSessionEnd(application, [&reminderForm] { return reminderForm.queryClose(); });

    const int exitCode = application.run();
    // Taken out of the notification area at once; the windows follow.
    reminderForm.hideTrayIcon();
    reminderForm.withdrawNotifications();
    return exitCode;
} catch (const std::exception& error) {
    std::fprintf(stderr, "memvane: %s\n", error.what());
    return 1;
}

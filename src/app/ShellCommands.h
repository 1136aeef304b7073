#pragma once

#include <ctime>
#include <functional>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "store/Clock.h"
#include "store/ReminderBook.h"

namespace memvane {

// What `memvane --add`, `--move`, `--delete`, `--list` and `--open` do. Each
// prints to the streams given and returns the exit code: 0 done, 2 bad input
// (nothing written), 1 anything else that failed.

// Asks a program running on the reminder file to check it at once. Gives
// why that could not be done; empty when it was done or none is running.
using CheckRequest = std::function<std::string()>;

// --add: the key comes from --at, or from --in counted from `now`. Files the
// reminder through the book under the file's lock, prints the key and then
// asks a running program to check at once; failing to tell it is no failure
// to file, since its next regular check sees the reminder. A key that does
// not reach out's file is a failure, said on `err` with the key filed.
int runAddCommand(const CommandLine& commandLine, ReminderBook& book, std::time_t now,
                  const CheckRequest& askForCheck, std::ostream& out, std::ostream& err);

// The reminder that --move and --delete name: by its key as --add prints
// it, its date as --list prints it, or its minute when that holds no other
// reminder; a minute of several is bad input, as is no reminder at all.

// --move: files the reminder named (see above) again, with the text the
// file holds, at the key from --at or --in as --add chooses it; through the
// book under the file's lock, so the text is the one the file holds at that
// moment. Prints the new key, then asks a running program to check, which
// lets go of the old key in its window and notification. A new key that
// does not reach out's file is a failure, said on `err` with the key.
int runMoveCommand(const CommandLine& commandLine, ReminderBook& book, std::time_t now,
                   const CheckRequest& askForCheck, std::ostream& out, std::ostream& err);

// --delete: deletes the reminder named (see above) through the book under
// the file's lock, then asks a running program to check, as --move does.
int runDeleteCommand(const CommandLine& commandLine, ReminderBook& book,
                     const CheckRequest& askForCheck, std::ostream& err);

// --list [--due]: reads the file only; due against the clock's present key.
// One line per reminder: its date, a tab and its text, both escaped so that
// neither holds a tab, a line break or another control character.
int runListCommand(const CommandLine& commandLine, const ReminderBook& book, const Clock& clock,
                   std::ostream& out, std::ostream& err);

// --open: asks the program running on the reminder file to open its window.
int runOpenCommand(const std::filesystem::path& reminderFile, std::ostream& err);

}  // namespace memvane

// Changes a reminder file without end until it is killed: files new
// reminders, deletes them and files them again under another key, the way
// the reminder window's commands do. Before each change it appends a line
// to a log that names the change ("B <n> W <key> <value>", "B <n> D <key>",
// "B <n> R <old key> <new key> <value>"), and "E <n>" once the change has
// returned, so whoever killed it knows which change was under way.
//
//   memvane_crash_writer <reminder file> <log file> <seed>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "store/ReminderBook.h"
#include "store/ReminderIni.h"

namespace {

void logLine(int fd, const std::string& line) {
    const std::string record = line + "\n";
    if (::write(fd, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
        std::exit(2);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <reminder file> <log file> <seed>\n", argv[0]);
        return 1;
    }
    memvane::ReminderIni ini(argv[1]);
    memvane::ReminderBook book({argv[1], false});
    // O_APPEND and one write per line: a kill can cut the log only after a
    // whole line.
    const int log = ::open(argv[2], O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0644);
    if (log < 0) {
        return 1;
    }
    std::mt19937_64 random(std::strtoull(argv[3], nullptr, 10));

    std::vector<std::string> keys;
    for (const std::string& line : ini.ReadAllEntries(memvane::kRemindersSection)) {
        keys.push_back(line.substr(0, line.find('=')));
    }
    const auto newKey = [&] {
        return std::to_string(
            std::uniform_int_distribution<std::uint64_t>(20240101000000, 20991231235959)(random));
    };
    const auto anyKey = [&]() -> std::string& {
        return keys[std::uniform_int_distribution<std::size_t>(0, keys.size() - 1)(random)];
    };
    for (std::uint64_t n = 1;; ++n) {
        const std::string value =
            "Call&#32;" + std::to_string(random() % 100000) + std::string(random() % 200, 'x');
        const unsigned pick = static_cast<unsigned>(random() % 3);
        if (keys.empty() || (pick == 0 && keys.size() < 40)) {
            const std::string key = newKey();
            logLine(log, "B " + std::to_string(n) + " W " + key + " " + value);
            ini.WriteEntry(memvane::kRemindersSection, key, value);
            keys.push_back(key);
        } else if (pick == 1 || keys.size() >= 40) {
            std::string& key = anyKey();
            logLine(log, "B " + std::to_string(n) + " D " + key);
            ini.DeleteEntry(memvane::kRemindersSection, key);
            key = keys.back();
            keys.pop_back();
        } else {
            std::string& key = anyKey();
            const std::string filed = newKey();
            logLine(log, "B " + std::to_string(n) + " R " + key + " " + filed + " " + value);
            book.refile({key}, filed, value);
            key = filed;
        }
        logLine(log, "E " + std::to_string(n));
    }
}

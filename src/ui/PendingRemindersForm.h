#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "check/PendingLines.h"

class QCloseEvent;

namespace memvane {

class PendingTable;

// The pending reminders window: a sizeable tool window that lists the
// pending reminders in a read-only grid. A double-click on a row, or Enter
// on the current row, opens that row's reminder in the reminder window and
// hides this one. The due check replaces the grid's lines while the window
// is hidden, so what the user sees stays put while it is open. Closing it
// only hides it.
class TPendingRemindersForm final : public QWidget {
    Q_OBJECT

public:
    // Client area at the starting size (605 x 271 with the frame).
    static constexpr int kClientWidth = 597;
    static constexpr int kClientHeight = 244;
    static constexpr int kFirstLeft = 252;
    static constexpr int kFirstTop = 111;

    // Shows the reminder filed under a key in the reminder window, due or
    // not; false when the file holds no reminder under that key.
    using ReminderOpener = std::function<bool(const std::string& key)>;

    explicit TPendingRemindersForm(QWidget* parent = nullptr);

    // Builds the grid now unless it is built already.
    void ensureControls();
    // Showing builds the grid first.
    void setVisible(bool visible) override;

    // What opens a row's reminder; without one, rows open nothing.
    void setReminderOpener(ReminderOpener opener);

    // Replaces the lines the grid shows, with their reminders' keys; kept
    // for the grid until it is built.
    void setLines(PendingLines lines);
    const std::vector<std::string>& lines() const;
    // Whether the due check's next lines are to replace the grid's: while
    // the window is hidden, and also while it is open once a row's reminder
    // was found gone from the file.
    bool wantsLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A row asked for its reminder (see PendingTable::reminderRequested).
    void openReminder(const std::string& key, const QString& listDate);

    // The grid; fills the window. Laying out its title row loads the font
    // configuration and the fonts, so it is built when the window is first
    // shown or by ensureControls(). Null until then.
    PendingTable* ValueListEditor1 = nullptr;

    ReminderOpener opener_;
    PendingLines lines_;  // until the grid is built
    // A row's reminder was not in the file: the grid no longer matches it.
    bool linesOutdated_ = false;
};

}  // namespace memvane

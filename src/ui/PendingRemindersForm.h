#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "check/PendingLines.h"
#include "store/RepeatRule.h"
#include "ui/ReminderOpening.h"

class QCloseEvent;
class QMenu;
class QPoint;

namespace memvane {

class PendingTable;
class RepeatMenu;

// The pending reminders window: a sizeable tool window that lists the
// pending reminders in a read-only grid. A double-click on a row, or Enter
// on the current row, opens that row's reminder in the reminder window and
// hides this one. A row's context menu holds "Repeat", which makes the
// row's reminder repeat, or no more. The due check replaces the grid's lines
// while the window is hidden, so what the user sees stays put while it is
// open, unless the user changed a row's repeat. Closing it only hides it.
class TPendingRemindersForm final : public QWidget {
    Q_OBJECT

public:
    // Client area at the starting size (605 x 271 with the frame).
    static constexpr int kClientWidth = 597;
    static constexpr int kClientHeight = 244;
    static constexpr int kFirstLeft = 252;
    static constexpr int kFirstTop = 111;

    // Shows the reminder filed under a key in the reminder window, due or
    // not, and tells what became of it.
    using ReminderOpener = std::function<ReminderOpening(const std::string& key)>;
    // How a listed reminder repeats, read and changed in the reminder file.
    struct RepeatKeeper {
        // The rule of the reminder filed under a key; none when it does not
        // repeat.
        std::function<std::optional<RepeatRule>(const std::string& key)> ruleOf;
        // Makes it repeat by the rule, or with none no more, and has the
        // due check run soon; false when the file holds no reminder under
        // the key. Raises when the file cannot be changed.
        std::function<bool(const std::string& key, const std::optional<RepeatRule>& rule)> setRule;
    };

    explicit TPendingRemindersForm(QWidget* parent = nullptr);

    // Builds the grid now unless it is built already.
    void ensureControls();
    // Showing builds the grid first.
    void setVisible(bool visible) override;

    // What opens a row's reminder; without one, rows open nothing.
    void setReminderOpener(ReminderOpener opener);
    // What reads and changes the rows' repeats; without one, a row's
    // context menu does not come.
    void setRepeatKeeper(RepeatKeeper keeper);

    // Replaces the lines the grid shows, with their reminders' keys; kept
    // for the grid until it is built.
    void setLines(PendingLines lines);
    const std::vector<std::string>& lines() const;
    // Whether the due check's next lines are to replace the grid's: while
    // the window is hidden, and also while it is open once a row's reminder
    // was found gone from the file or its repeat was changed here.
    bool wantsLines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // A row asked for its reminder (see PendingTable::reminderRequested).
    void openReminder(const std::string& key, const QString& listDate);
    // A row asked for its context menu (PendingTable::rowMenuRequested).
    void showRowMenu(const std::string& key, const QString& listDate, const QPoint& globalPos);
    // The row menu's "Repeat" gave a rule for its row's reminder.
    void changeRowRepeat(const std::optional<RepeatRule>& rule);
    // Says that the row of listDate lists a reminder no longer in the file.
    void reportVanishedRow(const QString& listDate);

    // The grid; fills the window. Laying out its title row loads the font
    // configuration and the fonts, so it is built when the window is first
    // shown or by ensureControls(). Null until then.
    PendingTable* ValueListEditor1 = nullptr;

    // A row's context menu and its "Repeat" submenu, with the row they were
    // shown for; built with the grid.
    QMenu* rowMenu_ = nullptr;
    RepeatMenu* repeatMenu_ = nullptr;
    std::string menuKey_;
    QString menuListDate_;

    ReminderOpener opener_;
    RepeatKeeper repeatKeeper_;
    PendingLines lines_;  // until the grid is built
    // A row's reminder was not in the file: the grid no longer matches it.
    bool linesOutdated_ = false;
};

}  // namespace memvane

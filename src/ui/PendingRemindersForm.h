#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCloseEvent;

namespace memvane {

class PendingTable;

// The pending reminders window: a sizeable tool window that lists the
// pending reminders in a read-only grid. It has no commands; the due check
// replaces the grid's lines while the window is hidden, so what the user
// sees stays put while it is open. Closing it only hides it.
class TPendingRemindersForm final : public QWidget {
    Q_OBJECT

public:
    // Client area at the starting size (605 x 271 with the frame).
    static constexpr int kClientWidth = 597;
    static constexpr int kClientHeight = 244;
    static constexpr int kFirstLeft = 252;
    static constexpr int kFirstTop = 111;

    explicit TPendingRemindersForm(QWidget* parent = nullptr);

    // Builds the grid now unless it is built already.
    void ensureControls();
    // Showing builds the grid first.
    void setVisible(bool visible) override;

    // Replaces the lines the grid shows; kept for the grid until it is
    // built.
    void setLines(std::vector<std::string> lines);
    const std::vector<std::string>& lines() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The grid; fills the window. Laying out its title row loads the font
    // configuration and the fonts, so it is built when the window is first
    // shown or by ensureControls(). Null until then.
    PendingTable* ValueListEditor1 = nullptr;

    std::vector<std::string> lines_;  // until the grid is built
};

}  // namespace memvane

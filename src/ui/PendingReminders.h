#pragma once

#include <QWidget>
#include <string>
#include <vector>

class QCloseEvent;

namespace memvane {

class ValueListEditor;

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

    // The grid; fills the window.
    ValueListEditor* ValueListEditor1;

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace memvane

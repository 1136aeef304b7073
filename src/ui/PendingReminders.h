#pragma once

#include <QWidget>

class QCloseEvent;

namespace memvane {

// The pending reminders window: a sizeable tool window that lists the
// pending reminders. Closing it only hides it.
class TPendingRemindersForm final : public QWidget {
    Q_OBJECT

public:
    // Client area at the starting size (605 x 271 with the frame).
    static constexpr int kClientWidth = 597;
    static constexpr int kClientHeight = 244;
    static constexpr int kFirstLeft = 252;
    static constexpr int kFirstTop = 111;

    explicit TPendingRemindersForm(QWidget* parent = nullptr);

    // Its grid (ValueListEditor1) comes here.

protected:
    void closeEvent(QCloseEvent* event) override;
};

}  // namespace memvane

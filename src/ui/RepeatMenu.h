#pragma once

#include <QMenu>
#include <optional>

#include "store/RepeatRule.h"

class QAction;
class QActionGroup;
class QWidget;

namespace memvane {

// The "Repeat" submenu of the reminder window's and the pending rows'
// context menus: one checked item among "Never", "Every day", "Every
// weekday", "Every week", "Every month" and "Every year". A rule that none
// of these names (an interval, chosen days, an end: filed with `--every`)
// shows as one more checked item, its own text, so that it is never taken
// for "Never".
class RepeatMenu final : public QMenu {
    Q_OBJECT

public:
    explicit RepeatMenu(QWidget* parent = nullptr);

    // Checks the item of `rule`; none is "Never".
    void showRule(const std::optional<RepeatRule>& rule);
    const std::optional<RepeatRule>& rule() const { return rule_; }

signals:
    // The user chose an item other than the checked one: the reminder is to
    // repeat by `rule`, or, with none, no more. The menu keeps showing the
    // rule it was given until it is given another.
    void ruleChosen(const std::optional<RepeatRule>& rule);

private:
    void choose(QAction* item);

    QActionGroup* items_;
    // The item of a rule that has no name; hidden unless one is shown.
    QAction* otherItem_;
    std::optional<RepeatRule> rule_;
};

}  // namespace memvane

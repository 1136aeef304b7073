#pragma once

#include <QMenu>
#include <optional>
#include <string_view>

#include "store/RepeatRule.h"

class QAction;
class QActionGroup;
class QWidget;

namespace memvane {

// The "Repeat" submenu of the reminder window's and the pending rows'
// context menus: one checked item among "Never", "Every day", "Every
// weekday", "Every week", "Every month", "Every month on the last day" and
// "Every year". A rule that none of these names (an interval, chosen days,
// an end: filed with `--every`) shows as one more checked item, its own
// text, so that it is never taken for "Never".
// "Every month" from the 29th, 30th or 31st leaves out the months without
// that day; its item says which, where the series would start on such a
// day, beside the item of the last day of every month.
class RepeatMenu final : public QMenu {
    Q_OBJECT

public:
    explicit RepeatMenu(QWidget* parent = nullptr);

    // Checks the item of `rule`; none is "Never".
    void showRule(const std::optional<RepeatRule>& rule);
    const std::optional<RepeatRule>& rule() const { return rule_; }
    // The key ("yyyymmddhhnnss") that a series chosen now starts from, told
    // before the menu is shown; empty when not known.
    void showStartKey(std::string_view key);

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
    // "Every month", whose caption tells the months it leaves out.
    QAction* monthItem_ = nullptr;
    std::optional<RepeatRule> rule_;
};

}  // namespace memvane

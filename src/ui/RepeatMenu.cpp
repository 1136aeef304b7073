/*
 * Builds a menu of checkable items that each carry their RepeatChoice as an int, and turns a click
 * into a signal with the matching rule. The checks mirror `rule_`, which changes only in showRule.
 * A click therefore does not settle anything: choose puts the checks back and emits, and the new
 * choice appears once the owner calls showRule with it.
 */
#include "ui/RepeatMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QString>
#include <QVariant>
#include <array>

namespace memvane {

namespace {

struct NamedItem {
    RepeatChoice choice;
    const char* caption;  // untranslated; RepeatMenu's tr() gives the shown one
};

constexpr std::array<NamedItem, 7> kNamedItems{{
    {RepeatChoice::Never, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Never")},
    {RepeatChoice::Day, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every day")},
    {RepeatChoice::Weekday, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every weekday")},
    {RepeatChoice::Week, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every week")},
    {RepeatChoice::Month, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every month")},
    {RepeatChoice::MonthEnd,
     QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every month on the last day")},
    {RepeatChoice::Year, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every year")},
}};

// No rule counts as Never, so showRule and choose can compare choices without a case for the empty
// optional.
RepeatChoice choiceOf(const std::optional<RepeatRule>& rule) {
    return rule ? rule->choice() : RepeatChoice::Never;
}

}  // namespace

RepeatMenu::RepeatMenu(QWidget* parent)
    : QMenu(tr("Repeat"), parent), items_(new QActionGroup(this)), otherItem_(new QAction(this)) {
    setObjectName(QStringLiteral("RepeatMenu"));
    items_->setExclusive(true);
    for (const NamedItem& named : kNamedItems) {
        QAction* item = addAction(tr(named.caption));
        item->setCheckable(true);
        item->setData(static_cast<int>(named.choice));
        items_->addAction(item);
        if (named.choice == RepeatChoice::Month) {
            // Kept for showStartKey, which changes this item's caption and relies on the loop
            // having found it.
            monthItem_ = item;
        }
    }
    otherItem_->setCheckable(true);
    otherItem_->setData(static_cast<int>(RepeatChoice::Other));
    otherItem_->setVisible(false);
    items_->addAction(otherItem_);
    addAction(otherItem_);
    // The group's `triggered` comes from activating an item, not from setChecked, so showRule can
    // move the checks without starting a choice.
    connect(items_, &QActionGroup::triggered, this, &RepeatMenu::choose);
    showRule(std::nullopt);
}

void RepeatMenu::showRule(const std::optional<RepeatRule>& rule) {
    rule_ = rule;
    const RepeatChoice shown = choiceOf(rule);
    const bool other = shown == RepeatChoice::Other;
    otherItem_->setVisible(other);
    // `rule` holds a value whenever `other` is true, because an empty one gives Never.
    otherItem_->setText(other ? QString::fromStdString(rule->description()) : QString());
    for (QAction* item : items_->actions()) {
        item->setChecked(item->data().toInt() == static_cast<int>(shown));
    }
}

void RepeatMenu::showStartKey(std::string_view key) {
    // RFC 5545 leaves out the months that lack the day, without a word: the
    // user learns it here, before choosing.
    const int dayOfMonth = key.size() >= 8 ? (key[6] - '0') * 10 + (key[7] - '0') : 0;
    // For a key beginning "20240131", characters 6 and 7 give 3 * 10 + 1 = 31. A key of fewer than
    // eight characters gives 0 and takes the default, which also clears a caption left by an
    // earlier key.
    switch (dayOfMonth) {
        case 29:
            monthItem_->setText(tr("Every month (in February only in leap years)"));
            break;
        case 30:
            monthItem_->setText(tr("Every month (never in February)"));
            break;
        case 31:
            monthItem_->setText(tr("Every month (only in months of 31 days)"));
            break;
        default:
            monthItem_->setText(tr("Every month"));
            break;
    }
}

void RepeatMenu::choose(QAction* item) {
    const auto chosen = static_cast<RepeatChoice>(item->data().toInt());
    // A click on the item for unnamed rules ends here too: it is visible only while `rule_` is
    // such a rule.
    if (chosen == choiceOf(rule_)) {
        // The rule in force: nothing changes.
        return;
    }
    const std::optional<RepeatRule> rule = RepeatRule::of(chosen);
    // The checks follow the rule the owner gives back, once it is in force.
    showRule(rule_);
    emit ruleChosen(rule);
}

}  // namespace memvane

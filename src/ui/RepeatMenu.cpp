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

constexpr std::array<NamedItem, 6> kNamedItems{{
    {RepeatChoice::Never, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Never")},
    {RepeatChoice::Day, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every day")},
    {RepeatChoice::Weekday, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every weekday")},
    {RepeatChoice::Week, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every week")},
    {RepeatChoice::Month, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every month")},
    {RepeatChoice::Year, QT_TRANSLATE_NOOP("memvane::RepeatMenu", "Every year")},
}};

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
    }
    otherItem_->setCheckable(true);
    otherItem_->setData(static_cast<int>(RepeatChoice::Other));
    otherItem_->setVisible(false);
    items_->addAction(otherItem_);
    addAction(otherItem_);
    connect(items_, &QActionGroup::triggered, this, &RepeatMenu::choose);
    showRule(std::nullopt);
}

void RepeatMenu::showRule(const std::optional<RepeatRule>& rule) {
    rule_ = rule;
    const RepeatChoice shown = choiceOf(rule);
    const bool other = shown == RepeatChoice::Other;
    otherItem_->setVisible(other);
    otherItem_->setText(other ? QString::fromStdString(rule->description()) : QString());
    for (QAction* item : items_->actions()) {
        item->setChecked(item->data().toInt() == static_cast<int>(shown));
    }
}

void RepeatMenu::choose(QAction* item) {
    const auto chosen = static_cast<RepeatChoice>(item->data().toInt());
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

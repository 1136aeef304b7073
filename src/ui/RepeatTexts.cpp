/*
 * Turns a rule's description into a translated hint or line. Both functions look the description
 * up among the named repeats and translate that whole phrase; when there is no match, they insert
 * the description as it stands into a general "repeats" pattern.
 */
#include "ui/RepeatTexts.h"

#include <QCoreApplication>
#include <array>
#include <optional>

#include "store/RepeatRule.h"

namespace memvane {

namespace {

// The phrases of the named repeats, whole, so that a language may order
// its words as it needs: the description the rule gives, the hint, the line.
struct RepeatPhrases {
    RepeatChoice choice;
    const char* hint;
    const char* line;
};

// Has to equal the context written in the QT_TRANSLATE_NOOP entries below, or the lookup misses
// their translations and shows the English source text.
constexpr const char* kContext = "memvane::RepeatTexts";

// Never has no entry, since these phrases are for reminders that do repeat. The texts are only
// marked for translation here and are translated at each call, in the language then installed.
constexpr std::array<RepeatPhrases, 6> kNamedPhrases{{
    {RepeatChoice::Day, QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every day"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every day")},
    {RepeatChoice::Weekday, QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every weekday"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every weekday")},
    {RepeatChoice::Week, QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every week"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every week")},
    {RepeatChoice::Month, QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every month"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every month")},
    {RepeatChoice::MonthEnd,
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every month on the last day"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every month on the last day")},
    {RepeatChoice::Year, QT_TRANSLATE_NOOP("memvane::RepeatTexts", "Repeats every year"),
     QT_TRANSLATE_NOOP("memvane::RepeatTexts", "repeats every year")},
}};

// The phrases of a named repeat's description, none for a rule's text.
const RepeatPhrases* namedPhrases(const std::string& description) {
    // Matches by building each named rule and comparing its own description, so the wording is not
    // repeated in this table: "every week" finds the entry whose rule describes itself that way.
    // The comparison is exact, so a difference in case or spacing counts as no match.
    for (const RepeatPhrases& phrases : kNamedPhrases) {
        const std::optional<RepeatRule> rule = RepeatRule::of(phrases.choice);
        if (rule && rule->description() == description) {
            return &phrases;
        }
    }
    return nullptr;
}

}  // namespace

QString repeatHint(const std::string& description) {
    if (const RepeatPhrases* phrases = namedPhrases(description)) {
        return QCoreApplication::translate(kContext, phrases->hint);
    }
    // The description goes in after translation, so a language may place %1 where it needs it, but
    // the inserted words themselves stay untranslated.
    return QCoreApplication::translate("memvane::RepeatTexts", "Repeats %1")
        .arg(QString::fromStdString(description));
}

QString repeatLine(const std::string& description) {
    // Same lookup as in repeatHint, taking the lower-case phrase: "every week" gives "repeats
    // every week".
    if (const RepeatPhrases* phrases = namedPhrases(description)) {
        return QCoreApplication::translate(kContext, phrases->line);
    }
    return QCoreApplication::translate("memvane::RepeatTexts", "repeats %1")
        .arg(QString::fromStdString(description));
}

}  // namespace memvane

// Which language the program speaks, from the environment as gettext reads
// it, and what installing it changes.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <string>

#include "platform/Translation.h"

namespace memvane {
namespace {

struct LanguageCase {
    const char* name;
    QStringList uiLanguages;     // as Qt reads LANGUAGE, else the locale
    const char* messagesLocale;  // the first of LC_ALL, LC_MESSAGES, LANG
    QStringList expected;
};

class TranslationLanguagesTest : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(TranslationLanguagesTest, PicksTheLanguagesToTry) {
    const LanguageCase& c = GetParam();
    EXPECT_EQ(translationLanguages(c.uiLanguages, QString::fromLatin1(c.messagesLocale)).join(u','),
              c.expected.join(u','));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationLanguagesTest,
    ::testing::Values(
        LanguageCase{"GermanLocale",
                     {"de-DE", "de-Latn-DE", "de"},
                     "de_DE.UTF-8",
                     {"de_DE", "de_Latn_DE", "de"}},
        // English comes first: no translation, though German follows.
        LanguageCase{"EnglishBeforeGerman", {"en", "en-US", "de", "de-DE"}, "de_DE.UTF-8", {}},
        LanguageCase{
            "GermanBeforeEnglish", {"de", "de-DE", "en", "en-US"}, "en_US.UTF-8", {"de", "de_DE"}},
        LanguageCase{"EnglishLocale", {"en-US", "en"}, "en_US.UTF-8", {}},
        // A language without a translation is passed by for the next one.
        LanguageCase{
            "FrenchThenGerman", {"fr", "fr-FR", "de"}, "fr_FR.UTF-8", {"fr", "fr_FR", "de"}},
        // As in gettext, LANGUAGE counts for nothing in the C locale.
        LanguageCase{"CLocaleOverridesLanguage", {"de", "de-DE"}, "C", {}},
        LanguageCase{"PosixLocale", {"de"}, "POSIX", {}},
        LanguageCase{"CUtf8Locale", {"de"}, "C.UTF-8", {}},
        LanguageCase{"NoLocaleAtAll", {"C"}, "", {}},
        LanguageCase{"QtsNameOfC", {"C"}, "de_DE", {}}),
    [](const ::testing::TestParamInfo<LanguageCase>& tested) {
        return std::string(tested.param.name);
    });

// German is built into the program, with Qt's own texts beside it; an
// English or unknown language installs nothing and every text stays as
// written. Removed again when the translation object goes.
TEST(TranslationTest, InstallsTheFirstLanguageItHasAndQtsTextsWithIt) {
    const QString source = QStringLiteral("Pending Reminders");
    const auto shown = [&] {
        return QCoreApplication::translate("memvane::TPendingRemindersForm", "Pending Reminders");
    };
    {
        const Translation german({QStringLiteral("fr_FR"), QStringLiteral("de_AT")});
        EXPECT_EQ(german.language(), QStringLiteral("de"));
        EXPECT_EQ(shown(), QStringLiteral("Anstehende Erinnerungen"));
        // A message box's button, from Qt's own German.
        EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                  QStringLiteral("Abbrechen"));
    }
    EXPECT_EQ(shown(), source);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    for (const QStringList& languages : {QStringList(), QStringList{QStringLiteral("fr")}}) {
        const Translation none(languages);
        EXPECT_TRUE(none.language().isEmpty());
        EXPECT_EQ(shown(), source);
    }
}

}  // namespace
}  // namespace memvane

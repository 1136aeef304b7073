// The windows, the menus and the texts of notifications in the user's
// language: German with the German translation installed, exactly the
// program's own English texts without one; mnemonics that stay unique and
// captions that still fit their buttons in both.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "ManualClock.h"
#include "ReminderFormFixture.h"
#include "RepeatMenus.h"
#include "StandInNotificationServer.h"
#include "TempDir.h"
#include "platform/DesktopNotifier.h"
#include "platform/Translation.h"
#include "ui/AboutForm.h"
#include "ui/PendingRemindersForm.h"
#include "ui/ReminderNotifications.h"
#include "ui/RepeatTexts.h"

namespace memvane::testing {
namespace {

// The language a test installs before it makes the windows.
struct LanguageCase {
    const char* name;
    QStringList languages;
};

class InstalledLanguage {
protected:
    explicit InstalledLanguage(const QStringList& languages) : translation_(languages) {}
    Translation translation_;
};

// The windows, made in the language of the case; the reminder window shown.
class TranslatedWindowsTest : private InstalledLanguage,
                              public ReminderFormFixture,
                              public ::testing::WithParamInterface<LanguageCase> {
protected:
    TranslatedWindowsTest() : InstalledLanguage(GetParam().languages) {
        about_.ensureControls();
        pending_.ensureControls();
        openWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
        // German is built into the program: a case that asks for it has it.
        EXPECT_EQ(translation_.language().toStdString(), german() ? "de" : "");
    }
    ~TranslatedWindowsTest() override { closePopups(); }

    static bool german() { return !GetParam().languages.isEmpty(); }

    QMenu& trayMenu() const { return findPart<QMenu>(*form_, "PopupMenu1"); }
    // What a right-click at `place` in `control` of the reminder window pops up.
    QMenu* rightClickOn(QWidget* control, QPoint place) const {
        QTest::mouseClick(form_->windowHandle(), Qt::RightButton, {},
                          control->mapTo(form_.get(), place));
        return openPopup();
    }

    TAboutForm about_;
    TPendingRemindersForm pending_;
};

// The letters after a "&" of the captions, each once; "&&" is a plain "&".
void expectUniqueMnemonics(const QStringList& captions, const std::string& where) {
    std::map<QChar, QString> taken;
    for (const QString& caption : captions) {
        for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
            if (caption.at(i) != QLatin1Char('&')) {
                continue;
            }
            const QChar key = caption.at(i + 1).toLower();
            ++i;
            if (key == QLatin1Char('&')) {
                continue;
            }
            const auto [place, inserted] = taken.emplace(key, caption);
            EXPECT_TRUE(inserted) << where << ": \"" << caption.toStdString() << "\" and \""
                                  << place->second.toStdString() << "\" share the mnemonic "
                                  << QString(key).toStdString();
        }
    }
}

QStringList captionsOf(const QMenu& menu) {
    QStringList captions;
    for (const QAction* item : menu.actions()) {
        if (!item->isSeparator()) {
            captions.append(item->text());
        }
    }
    return captions;
}

TEST_P(TranslatedWindowsTest, WindowsAndMenusSpeakTheLanguage) {
    struct Text {
        QString shown;
        const char* english;
        const char* german;
    };
    auto* table = pending_.findChild<QAbstractItemView*>(QStringLiteral("ValueListEditor1"));
    ASSERT_NE(table, nullptr);
    const QList<QAction*> tray = trayMenu().actions();
    ASSERT_EQ(tray.size(), 5);
    RepeatMenu* repeat = form_->findChild<RepeatMenu*>(QStringLiteral("RepeatMenu"));
    ASSERT_NE(repeat, nullptr);
    const QStringList repeatItems = visibleItems(*repeat);
    ASSERT_EQ(repeatItems.size(), 7);

    const Text texts[] = {
        {addButton()->text(), "Add Reminder", "Hinzufügen"},
        {deleteButton()->text(), "Delete Reminder", "Löschen"},
        {laterButton()->text(), "Remind Me Later", "Später erinnern"},
        {memoEdit()->accessibleName(), "Reminder text", "Text der Erinnerung"},
        {datePicker()->accessibleName(), "Reminder date", "Datum der Erinnerung"},
        {timePicker()->accessibleName(), "Reminder time", "Uhrzeit der Erinnerung"},
        {tray.at(0)->text(), "&Open", "Ö&ffnen"},
        {tray.at(1)->text(), "&Pending", "&Anstehende Erinnerungen"},
        {tray.at(3)->text(), "&About", "Ü&ber Memvane"},
        {tray.at(4)->text(), "E&xit", "B&eenden"},
        {repeat->title(), "Repeat", "Wiederholen"},
        {repeatItems.at(0), "Never", "Nie"},
        {repeatItems.at(1), "Every day", "Täglich"},
        {repeatItems.at(2), "Every weekday", "Werktags (Mo–Fr)"},
        {repeatItems.at(3), "Every week", "Wöchentlich"},
        {repeatItems.at(4), "Every month", "Monatlich"},
        {repeatItems.at(5), "Every month on the last day", "Monatlich am letzten Tag"},
        {repeatItems.at(6), "Every year", "Jährlich"},
        {pending_.windowTitle(), "Pending Reminders", "Anstehende Erinnerungen"},
        {table->accessibleName(), "Pending reminders", "Anstehende Erinnerungen"},
        {table->model()->headerData(0, Qt::Horizontal).toString(), "Date", "Datum"},
        {table->model()->headerData(1, Qt::Horizontal).toString(), "Reminder", "Erinnerung"},
        {about_.accessibleName(), "About Memvane", "Über Memvane"},
        {findPart<QLabel>(about_, "Label3").text(), "21 Sept, 2005", "21. Sept. 2005"},
        // The hints of a repeating reminder and the line its notification ends with.
        {repeatHint("every week"), "Repeats every week", "Wiederholt sich wöchentlich"},
        {repeatLine("every weekday"), "repeats every weekday", "wiederholt sich werktags (Mo–Fr)"},
        {repeatHint("FREQ=WEEKLY;INTERVAL=2"), "Repeats FREQ=WEEKLY;INTERVAL=2",
         "Wiederholt sich nach der Regel FREQ=WEEKLY;INTERVAL=2"},
    };
    for (const Text& text : texts) {
        EXPECT_EQ(text.shown.toStdString(), german() ? text.german : text.english);
    }
}

// Every caption, item, title and name of the windows and their menus, each
// under a path that is the same in windows made alike: the window, the
// part's place among the window's parts, and what the text is.
std::map<std::string, QString> textsOfFreshWindows() {
    const ManualClock clock(at(2024, 3, 5, 14, 7, 9));
    const TempDir dir;
    TReminderForm reminder(ReminderFormContext{clock, LocaleValues{}, dir.filePath("Memvane.ini")});
    reminder.ensureControls();
    TPendingRemindersForm pending;
    pending.ensureControls();
    TAboutForm about;
    about.ensureControls();

    std::map<std::string, QString> texts;
    for (const QWidget* window :
         std::initializer_list<const QWidget*>{&reminder, &pending, &about}) {
        const std::string name = window->objectName().toStdString();
        // A title that is only the window's name (the about box shows none).
        if (window->windowTitle() != window->objectName()) {
            texts[name + " title"] = window->windowTitle();
        }
        texts[name + " name"] = window->accessibleName();
        const QList<QObject*> parts = window->findChildren<QObject*>();
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const std::string path = name + "/" + std::to_string(i) + " " +
                                     parts.at(i)->metaObject()->className() + " " +
                                     parts.at(i)->objectName().toStdString();
            if (const auto* widget = qobject_cast<const QWidget*>(parts.at(i))) {
                texts[path + " name"] = widget->accessibleName();
            }
            if (const auto* button = qobject_cast<const QAbstractButton*>(parts.at(i))) {
                texts[path + " text"] = button->text();
            }
            if (const auto* label = qobject_cast<const QLabel*>(parts.at(i))) {
                texts[path + " text"] = label->text();
            }
            if (const auto* action = qobject_cast<const QAction*>(parts.at(i))) {
                texts[path + " text"] = action->text();
            }
            if (const auto* menu = qobject_cast<const QMenu*>(parts.at(i))) {
                texts[path + " title"] = menu->title();
            }
            if (const auto* view = qobject_cast<const QAbstractItemView*>(parts.at(i))) {
                for (int column = 0; column < view->model()->columnCount(); ++column) {
                    texts[path + " header " + std::to_string(column)] =
                        view->model()->headerData(column, Qt::Horizontal).toString();
                }
            }
        }
    }
    return texts;
}

// The address, or its start cut short with an ellipsis where it is too long.
bool isPartOf(QString text, const QString& address) {
    if (text.endsWith(QChar(0x2026))) {
        text.chop(1);
    }
    return address.contains(text);
}

// A text that the translation leaves out stays English among German ones:
// every caption, item, title and name the user sees or hears differs from
// the one the windows show without a translation, except the program's
// name, its version and the maker's address, which are no words.
TEST(TranslationCompletenessTest, NoTextIsLeftInEnglish) {
    const std::map<std::string, QString> english = textsOfFreshWindows();
    std::map<std::string, QString> german;
    {
        const Translation translation({QStringLiteral("de")});
        ASSERT_EQ(translation.language(), QStringLiteral("de"));
        german = textsOfFreshWindows();
    }
    const QString homepage = TAboutForm::homepageUrl();
    ASSERT_EQ(english.size(), german.size());
    int compared = 0;
    for (const auto& [path, text] : english) {
        const bool noWords = text.isEmpty() || text == TReminderForm::initialCaption() ||
                             text == TReminderForm::idleHint() || isPartOf(text, homepage);
        if (noWords) {
            continue;
        }
        ++compared;
        ASSERT_EQ(german.count(path), 1U) << path;
        EXPECT_NE(german.at(path), text) << path << " stays \"" << text.toStdString() << "\"";
    }
    // Buttons, names, menus and their items, titles and headers.
    EXPECT_GE(compared, 20);
}

TEST_P(TranslatedWindowsTest, MnemonicsAreUniqueInEveryMenuAndWindow) {
    expectUniqueMnemonics(captionsOf(trayMenu()), "the tray menu");
    QMenu* memoMenu = rightClickOn(memoEdit()->viewport(), QPoint(20, 20));
    ASSERT_NE(memoMenu, nullptr);
    expectUniqueMnemonics(captionsOf(*memoMenu), "the text's menu");
    closePopups();
    QMenu* windowMenu = rightClickOn(&findPart<QFrame>(*form_, "Panel1"), QPoint(1, 1));
    ASSERT_NE(windowMenu, nullptr);
    expectUniqueMnemonics(captionsOf(*windowMenu), "the window's menu");
    RepeatMenu* repeat = repeatSubmenuOf(windowMenu);
    ASSERT_NE(repeat, nullptr);
    expectUniqueMnemonics(captionsOf(*repeat), "the Repeat menu");
    closePopups();
    QStringList buttons;
    for (const QAbstractButton* button : form_->findChildren<QAbstractButton*>()) {
        buttons << button->text();
    }
    expectUniqueMnemonics(buttons, "the reminder window's buttons");
}

// Each caption in the room its button leaves inside its frame, in the font
// the window chose for them.
TEST_P(TranslatedWindowsTest, EveryCaptionFitsItsButton) {
    for (QPushButton* button : {addButton(), deleteButton(), laterButton()}) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const int width = QFontMetrics(button->font()).horizontalAdvance(button->text());
        EXPECT_LE(width, contents.width())
            << button->text().toStdString() << " at " << button->font().pixelSize() << " px";
        EXPECT_FALSE(button->text().isEmpty());
    }
}

// A due reminder's notification in German: a repeating one's body ends
// with the German line of how it repeats.
class TranslatedNotificationTest : public NotificationServerTest {
protected:
    void SetUp() override {
        NotificationServerTest::SetUp();
        serve({QStringLiteral("actions"), QStringLiteral("body")});
        notifications_.setNotifier(std::make_unique<DesktopNotifier>(clientBus()));
    }

    const Translation german_{QStringList{QStringLiteral("de")}};
    ReminderNotifications notifications_{LocaleValues{}};
};

TEST_F(TranslatedNotificationTest, TellsHowTheReminderRepeatsInGerman) {
    ASSERT_EQ(german_.language(), QStringLiteral("de"));
    notifications_.announce("20240305090000", "Zahnarzt anrufen", "every week");
    notifications_.announce("20240305100000", "Miete", "FREQ=MONTHLY;BYMONTHDAY=-1");
    ASSERT_TRUE(receivedCount(2));
    EXPECT_EQ(server.received.front().body,
              QStringLiteral("Zahnarzt anrufen\nwiederholt sich wöchentlich"));
    EXPECT_EQ(server.received.back().body,
              QStringLiteral("Miete\nwiederholt sich nach der Regel FREQ=MONTHLY;BYMONTHDAY=-1"));
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindowsTest,
                         ::testing::Values(LanguageCase{"C", {}},
                                           LanguageCase{"German", {QStringLiteral("de_DE")}}),
                         [](const ::testing::TestParamInfo<LanguageCase>& tested) {
                             return std::string(tested.param.name);
                         });

}  // namespace
}  // namespace memvane::testing
